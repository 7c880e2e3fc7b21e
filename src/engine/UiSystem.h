#pragma once
// The UI canvases: lays out and draws every shown canvas and its widgets (images, texts, buttons,
// sliders, text fields), camera-mode canvases first and overlays over them, each set in canvas
// order, from the session's laid-out screen; the pointer goes through the session's hit test, and
// what it holds (a button pressed in, a field being typed into) is drawn from it.
#include <string>
#include <vector>

#include "engine/UiPainter.h"
#include "platform/Object.h"
#include "platform/Time.h"
#include "platform/UiPointer.h"
#include "platform/UiScreen.h"

namespace kovel {

class World;
class TextRenderer;
class GlTextures;
struct GlTexture;
class Image;
class Button;
class Slider;
class Text;
class UiDriveControls;

class UiSystem {
 public:
  UiSystem(UiPainter& painter, TextRenderer& text, GlTextures& textures, const UiDriveControls& controls,
           const UiScreen& screen, const UiPointer& pointer);

  // Takes this frame's layout of the canvases, for a window of w x h pixels (the first call of a
  // frame, before any drawing; the pointer meets what was laid out last, which is what the player
  // sees).
  void layout(World& world, int w, int h);
  // Draws one kind of canvas (camera-mode or overlay) as last laid out.
  void draw(World& world, bool cameraCanvases, bool tiltAvailable);
  const UiScreen& screen() const { return screen_; }
  // Each text and label drawn since the last layout: its widget's rectangle and the rectangle its
  // letters' ink covers, window pixels (y up). What the tests hold every text inside its box by.
  struct DrawnText {
    ObjectId id = 0;
    Rect box, ink;
  };
  const std::vector<DrawnText>& drawnTexts() const { return drawnTexts_; }

  // The focus ring the keyboard and gamepad move (drawn around this button, slider or field).
  void setFocusRing(ObjectId id) { focusRing_ = id; }
  // A new scene: nothing is held or focused any more.
  void reset();

 private:
  void drawObject(Object& o, const Rect& parent);
  void drawImage(const Image& im, const Rect& parent);
  void drawButton(Object& o, const Button& b, const Rect& parent);
  void drawButtonLabel(Object& o, const Button& b, const Rect& r);  // r: the button, window pixels
  void drawSlider(Object& o, const Slider& sl, const Rect& parent);
  void drawText(Object& o, const Text& tx, const Rect& parent);
  // A panel or button picture drawn with fixed corners `corner` pixels wide.
  void drawSliced(UiPainter::Quad q, const Rect& r, float corner, const GlTexture& tex);
  bool flipped(const std::string& picture) const;
  void drawFocusRing(const Rect& r);   // behind a button, its window rectangle
  void drawFocusFrame(const Rect& r);  // around a slider or a field

  UiPainter& painter_;
  TextRenderer& text_;
  GlTextures& textures_;
  const UiDriveControls& controls_;
  const UiScreen& screen_;
  const UiPointer& pointer_;
  int windowW_ = 1, windowH_ = 1;
  bool editing_ = false;
  ObjectId focusRing_ = 0;
  std::vector<DrawnText> drawnTexts_;
  // The caret of the field being typed into: on for kCaretShown of every kCaretPeriod seconds.
  static constexpr float kCaretPeriod = 1.0f, kCaretShown = 0.6f;
  Ticks caretSince_ = -1;  // real time the field took the keyboard; -1: at the next layout
  float caretPhase_ = 0;   // s since then
  std::vector<Rect> pictures_;  // a button's icons, kept to spare an allocation each frame
};

}  // namespace kovel
