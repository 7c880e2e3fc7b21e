#pragma once
// One game session: the world and its scenes, the input path and the frame in one order, for
// every driver of the game. The window (app/Game) feeds it SDL's events and draws what it
// laid out; the headless runner feeds it a script's lines and draws nothing; a browser's main
// loop would call frame() once per animation frame. Nothing here waits or loops.
//
// The input path: every device speaks in pointer events (window pixels, y up) and named inputs
// ("key:Up", "pad:a", "axis:leftx"). A pointer press meets the one hit test: the layers over the
// widgets (the house panels and their card, any the host adds, the on-screen drive controls), top
// first, then the widgets as laid out. A key or pad button becomes actions through the world's binding table: a menu action while
// a panel or menu has the focus, a drive action while the car is driven, the rest always. What is
// held (keys, buttons, axes, the on-screen controls, tilt) and the autopilot or a script write one
// DriveInput, which only the vehicle reads.
//
// The frame, in this order (frame() is the one place that runs it):
//  1. input events in: the queued pointer events through the hit test, key and button presses
//     and releases, axis readings, typed text;
//  2. UI actions: each press's actions (focus moves, accept, back, pause, the drive's shortcut
//     buttons, the host's fullscreen and screenshot);
//  3. the drivers write the pedals and the vehicle takes them;
//  4. the world's frame: scene loads, scripts, physics steps, triggers, sequences (World::frame);
//  5. what follows a scene change (focus, pointers and held widgets forgotten), the house panels'
//     clock and the result panels they wait for, then the host's per-frame services;
//  6. cameras and animators;
//  7. audio parameters (the host's engine sound);
//  8. the draw list: the screen laid out for the canvas, the rear-view mirror's frame and the
//     house panels placed clear of the controls (a panel coming or going, and the card, traced
//     as `tip SLOT show TEXT` and `tip SLOT hide`), and the focus brought up to date; the host
//     draws it after frame() returns, the headless runner does not.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/HouseAds.h"
#include "platform/CameraFollow.h"
#include "platform/DriveInput.h"
#include "platform/InputMapping.h"
#include "platform/ScreenLayer.h"
#include "platform/UiDriveControls.h"
#include "platform/UiFocus.h"
#include "platform/UiPointer.h"
#include "platform/UiScreen.h"
#include "platform/World.h"

namespace kovel {

class Autopilot;
class CarController;

// What the vehicle reports back for the keys' steering (how far a held key turns the wheel).
struct CarReading {
  float speed = 0;      // m/s
  float lock = 0;       // radians the front wheels turn at most at this speed
  float wheelbase = 0;  // m
};

// What the driver of the session lends it; every part may be left empty.
struct SessionHost {
  std::vector<ScreenLayer*> layers;                   // under the house panels, over the drive controls
  std::function<float()> tilt;                        // -1..1 from the accelerometer, where there is one
  std::function<CarReading()> car;
  std::function<void(const DriveInput&)> vehicle;     // null: no car to drive (no physics)
  ClearWay clearWay;                                  // for the cameras
  std::function<void(double dt)> afterWorld;          // per-frame host services, step 5
  std::function<void()> audio;                        // step 7
  std::function<void()> sceneChanged;                 // a new scene is in place
  std::function<void(std::string_view action)> hostAction;  // "fullscreen", "screenshot"
  std::function<void(bool on)> typing;                // a text field began or ended taking text
  std::function<void(const std::string& scene)> loading;    // a scene build may take a while
};

class GameSession {
 public:
  // The world on `services`, its scenes from `scenes`, or (null) from the scene files in
  // `scenesDir` with the game's scripts.
  GameSession(Services services, SceneLibrary* scenes, const std::string& scenesDir, SessionHost host);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  World& world() { return *world_; }
  const World& world() const { return *world_; }
  SessionHost& host() { return host_; }

  // Sets the level number (when given) and opens the first scene. False if it was refused.
  bool open(const std::string& scene, std::optional<int> level);

  // The canvas the screen is laid out for, in window pixels.
  void setCanvas(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }

  // Input, queued for the next frame's first step.
  void push(const PointerEvent& e);
  void pushButton(const InputName& input, bool down, bool repeat = false);
  void pushText(const std::string& utf8);
  // An axis reading (-1..1, triggers 0..1), held until the next.
  void setAxis(const std::string& name, float value);
  // Every key held is let go (the window lost the keyboard; the pads still report theirs).
  void releaseKeys();
  // Runs what is queued now, outside a frame (the runner's lines between frames).
  void applyInput();
  // A pointer held with no place on the screen (the runner's `pointer down`).
  void holdPointer(bool held) { placelessHeld_ = held; }
  // Lays the screen out again now, for a press between frames to meet what is shown.
  void layoutScreen() { screen_.layout(*world_, w_, h_); }

  // One frame of `dt` seconds of real time, in the order above (the window caps it at 0.1 s).
  void frame(double dt);

  // A script's pedals in place of the devices (null: the devices again).
  void setScriptedDrive(std::optional<DriveInput> input) { scripted_ = input; }
  // The autopilot drives the car, pressing the level's BRAKE and BACK TO THE ROAD as a player does.
  void setAutopilot(bool on);
  bool autopilot() const { return autopilot_ != nullptr; }
  // The pedals and wheel the vehicle was last given.
  const DriveInput& pedals() const { return pedals_; }

  // The screen as last laid out (what a press meets) and the pointer's hold on its widgets.
  const UiScreen& screen() const { return screen_; }
  const UiPointer& pointer() const { return pointer_; }
  // The on-screen drive controls, placed on the screen as laid out.
  const UiDriveControls& controls() const { return controls_; }
  // Whether the keys and the pad work the focus (off while the car is driven with no panel over
  // the drive, when they drive it), and the widget they are on (0: none).
  bool navigating() const;
  ObjectId focusedWidget() const { return navigating() ? focus_.focused() : 0; }
  bool editing() const { return pointer_.editing(); }
  // Level selection is up (no full-screen card comes over it).
  bool inLevelSelection() const;
  // The house panels and the card (the world's advertising service), the top of the hit test.
  HouseAds& ads() { return ads_; }
  const HouseAds& ads() const { return ads_; }
  // The rear-view mirror's frame as laid out (canvas reference pixels, y up); empty when the
  // player's car is not shown or the settings hide the mirror.
  const Rect& mirrorFrame() const { return mirrorFrame_; }

 private:
  struct Queued {
    enum Kind { Pointer, Button, Text } kind = Pointer;
    PointerEvent pointer{PointerEvent::Move, 0, {}, {}};
    InputName input;
    bool down = false, repeat = false;
    std::string text;
  };
  void route(const PointerEvent& e);
  void button(const InputName& input, bool down, bool repeat);
  void text(const std::string& utf8);
  void act(std::string_view action);
  // The player's car's controller (the car tagged Player), looked for once per scene.
  CarController* playerCar();
  const void* carScene_ = nullptr;
  ObjectId carId_ = 0;
  bool modalOpen() const;
  bool closeModal();
  void escape();
  void navigate(UiFocus::Direction d);
  void activate();
  void shortcut(const std::string& name);
  bool focusOnAField() const;
  void followFocus();
  void beginEdit(ObjectId field);
  void commitEdit();
  void syncTyping();
  void drive(float dt);
  void layout();
  // The house panels: what the game is doing when a card is asked for, the result panels a card
  // waits behind, the panels placed and their comings and goings traced.
  HouseAds::Moment moment() const;
  void findResultPanels();
  void watchResult(double dt);
  bool shownById(ObjectId id) const;
  void placeTips();
  void traceTips();

  SessionHost host_;
  HouseAds ads_;
  std::unique_ptr<SceneLibrary> folder_;
  std::unique_ptr<SceneLibrary> loadingScenes_;
  std::unique_ptr<World> world_;
  UiScreen screen_;
  UiPointer pointer_;
  UiFocus focus_;
  UiDriveControls controls_;
  std::unique_ptr<ScreenLayer> controlsLayer_;
  std::vector<ScreenLayer*> layers_;  // the house panels, the host's, then the drive controls
  int w_ = 1280, h_ = 720;
  std::vector<Queued> queue_;
  // Pointers: which part of the screen took each one (-1 the widgets, else a layer's index).
  std::vector<std::pair<long long, int>> owners_;
  std::optional<long long> primary_;
  std::vector<InputName> held_;
  std::vector<std::pair<std::string, float>> axes_;
  ObjectId followedFocus_ = 0, tracedFocus_ = 0;
  bool typing_ = false, placelessHeld_ = false;
  const Scene* lastScene_ = nullptr;
  float keySteer_ = 0;
  std::optional<DriveInput> scripted_;
  DriveInput pedals_;
  std::unique_ptr<Autopilot> autopilot_;
  // The driving scene's result panels, report and replay (0 where the scene has none), and how
  // long a result has been up (negative: none is).
  ObjectId resultIds_[2] = {0, 0}, reportId_ = 0, replayId_ = 0;
  double resultFor_ = -1;
  std::vector<Rect> keepClear_;  // what the panels leave uncovered, refilled each frame
  Rect mirrorFrame_;
  // What the mirror keeps clear of this frame near the top, and what and on which canvas its
  // frame was placed for.
  std::vector<Rect> nearMirror_, mirrorFor_;
  CanvasScale mirrorCanvas_;
  // What the trace last said of each panel and of the card (empty: not on screen).
  std::string tracedTip_[HouseAds::kSlots], tracedCard_;
};

}  // namespace kovel
