#pragma once
// The game with a window: SDL2, OpenGL ES 3, the physics and the sound around one game session.
// A frame feeds the session SDL's events, runs the session's frame, plays its sound and draws
// what it laid out; the outer loop (app/) or a browser's main loop calls frame() once per frame.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/DriveInput.h"
#include "engine/UiSystem.h"
#include "platform/Object.h"
#include "game/Options.h"

namespace kovel {

class World;
class SceneLibrary;
class BulletPhysics;
class HouseAds;
class OpenAlAudio;
class GameLog;
class SdlDevice;
class GameSession;


struct GameSetup {
  Options options;
  SceneLibrary* scenes = nullptr;  // null: the scene files of options.scenesDir with the game's scripts
  bool sound = true;               // false: no audio device is opened (tests)
  bool hiddenWindow = false;
  bool echoLog = true;             // log lines to standard error
  bool openLinks = true;           // false: links are traced but not handed to the system (tests)
  bool waitForDisplay = true;      // false: swapping does not wait for the display (timed runs)
  // Tests: drawable pixels per window unit, as a high-density screen has them, where the window
  // system gives none (0: as it says).
  int pixelsPerWindowUnit = 0;
  // Timed runs: the world's picture and the UI are each finished (glFinish) before their clock
  // stops, so that each part's time holds its pixels; and the allocations made while drawing are
  // counted with this (the benchmark's own operator new count).
  bool finishEachPart = false;
  long long (*allocationCount)() = nullptr;
  // The world's resolution scale (0.6 to 1; the UI is always drawn at the window's): 0 chooses it
  // each frame to keep the frame's work within `frameBudget` seconds, as the game does.
  float worldScale = 1;
  double frameBudget = 0.013;
  bool depthPrepass = false;  // measurements: the renderer's depth pre-pass
};

// Where one frame's time went, in seconds, and what its drawing submitted.
struct FrameCost {
  double physics = 0, scripts = 0, ui = 0, drawing = 0;
  long long drawCalls = 0, triangles = 0;
  // Allocations while drawing the world and the UI (counted only with GameSetup::allocationCount).
  long long drawAllocations = 0, uiAllocations = 0;
  float worldScale = 1;  // the world's resolution scale it was drawn at
  float worldKept = 0;   // 1: the world stood still and its last picture was shown again
};

class Game {
 public:
  // Null, with one line in `error`, when there is no window or no GL ES 3 context.
  static std::unique_ptr<Game> create(const GameSetup& setup, std::string& error);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Sets the level number and opens the first scene. On failure the error stays on screen.
  bool openFirstScene();
  // One frame of `dt` seconds of real time (capped at 0.1 s for the world): events and input,
  // the world's frame, the cameras and animators, sound, drawing. False once the game should end.
  bool frame(double dt);

  // The next frame's picture is kept (read back before it is shown).
  void captureNextFrame();
  const std::vector<unsigned char>& captured() const;
  int width() const;
  int height() const;
  // Writes the last captured frame, or fails.
  bool writeCaptured(const std::string& path, std::string& error) const;

  // The driver's input comes from here instead of the devices (benchmarks, tests).
  void setScriptedDrive(std::optional<DriveInput> input);
  // The autopilot drives the car (pedals, wheel and the BRAKE button, as a player does) in place
  // of the devices.
  void setAutopilot(bool on);

  World& world();
  GameSession& session();
  // Waits until the frame's drawing is done on the GPU (timed runs).
  void finishDrawing();
  // The screen as last laid out and drawn (what a click meets), and the widget the keyboard's
  // focus is on (0: none).
  const UiScreen& screen() const;
  // The texts the last frame drew, each with its box and its ink (window pixels, y up).
  const std::vector<UiSystem::DrawnText>& drawnTexts() const;
  ObjectId focusedWidget() const;
  // The rear-view mirror's frame as last drawn (canvas reference pixels, y up); empty when none was.
  const Rect& mirrorFrame() const;
  BulletPhysics& physics();
  HouseAds& ads();
  // The sound output; null when the game was set up without sound.
  OpenAlAudio* audio();
  GameLog& log();
  SdlDevice& device();
  const FrameCost& lastFrameCost() const;
  // A left click at a canvas point, as the mouse gives it: `down` pushes the press, else the
  // release. Read by the next frame.
  void pushClick(Vec2 canvasPoint, bool down);
  // Time spent in the physics steps so far, and their number.
  double physicsSeconds() const;
  long long physicsSteps() const;
  // The per-user data folder, ending in '/' (empty if there is none).
  const std::string& dataFolder() const;
  // Whether swapping waits for the display.
  bool vsync() const;

 private:
  struct Impl;
  explicit Game(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Lets go of the window system once the last game is gone.
void shutdownVideo();

}  // namespace kovel
