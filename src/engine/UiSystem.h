#pragma once
// The UI canvases: lays out and draws every shown canvas and its widgets (images, texts, buttons,
// sliders, text fields), camera-mode canvases first and overlays over them, each set in canvas
// order; and answers the pointer and the keyboard: buttons press on release over them, sliders
// follow a drag, an editable text takes typing once clicked and commits on Enter.
#include <string>
#include <vector>

#include "engine/UiLayout.h"
#include "platform/Object.h"

namespace kovel {

class World;
class UiPainter;
class TextRenderer;
class GlTextures;
class UiDriveControls;

class UiSystem {
 public:
  UiSystem(UiPainter& painter, TextRenderer& text, GlTextures& textures, UiDriveControls& controls);

  // Lays out and draws one kind of canvas (camera-mode or overlay) over a window of w x h pixels.
  // The first call of a frame must be the camera-mode one: it starts the frame's hit boxes.
  void draw(World& world, int w, int h, bool cameraCanvases, bool tiltAvailable);
  // Lays out the canvases without drawing (for a frame that is not drawn, and for tests).
  void layoutOnly(World& world, int w, int h);

  // Pointer in canvas reference pixels (y up). Down returns true when a widget (or anything
  // drawn on a canvas) is under it.
  bool pointerDown(World& world, long long id, Vec2 p);
  void pointerMove(World& world, long long id, Vec2 p);
  void pointerUp(World& world, long long id, Vec2 p);

  // Text fields.
  bool editing() const { return focus_ != 0; }
  void textInput(const std::string& utf8);
  void backspace();
  void commitEdit(World& world);
  void cancelEdit();

  // Presses the topmost shown, pressable button bound to a back or pause operation.
  bool pressBack(World& world);
  // A new scene: nothing is held or focused any more.
  void reset();

 private:
  struct Box {
    ObjectId id;
    Rect rect;  // canvas reference pixels
  };
  void walk(World& world, Object& o, const Rect& parent, bool draw);
  void drawObject(Object& o, const Rect& r, const Rect& parent);
  void canvases(World& world, bool cameraCanvases, bool draw, bool tiltAvailable);
  const Box* boxOf(ObjectId id) const;
  Object* interactiveAt(World& world, Vec2 p) const;

  UiPainter& painter_;
  TextRenderer& text_;
  GlTextures& textures_;
  UiDriveControls& controls_;
  CanvasScale canvas_;
  std::vector<Box> boxes_;  // in draw order, from the last layout
  bool drawing_ = false;
  struct Hold {
    long long pointer;
    ObjectId id;
  };
  std::vector<Hold> buttons_, sliders_;
  ObjectId focus_ = 0;
  std::string edit_;
  float caretBlink_ = 0;
};

// Removes the last UTF-8 character of `s`.
void popUtf8(std::string& s);

}  // namespace kovel
