#pragma once
// UI widgets: buttons, sliders, images, texts, and the canvas they sit on.
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ScriptType.h"

namespace kovel {

// A script operation a button or slider calls, with the argument it passes.
struct Binding {
  Script* target = nullptr;
  const OpDesc* op = nullptr;
  OpArg arg;
  explicit operator bool() const { return target && op; }
  void invoke() const;
};

// Where a widget sits on its canvas: anchor and pivot in 0..1 of the parent rectangle,
// offset and size in reference pixels (the canvas is 1280x720 and scales to the window).
struct RectLayout {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 offset{0.0f, 0.0f};
  Vec2 size{100.0f, 100.0f};
};

// How a widget meets the pointer, as GUI toolkits have it: it takes the pointer (nothing under
// it gets the press), passes it on (to its parents, then to whatever lies under it), or is not
// there for the pointer at all. Buttons, sliders and text fields take it; everything else passes
// it on unless the scene says otherwise (the backdrop of a modal panel takes it).
enum class PointerFilter { Stop, Pass, Ignore };

class Widget : public Component {
 public:
  RectLayout rect;
  // Set by the scene; otherwise what the widget's kind does.
  std::optional<PointerFilter> pointer;
  PointerFilter pointerFilter() const { return pointer ? *pointer : defaultPointer(); }
  // A readout the player needs (the health bar): the game's own overlays (house panels) are
  // never placed over it, as they are never placed over a control.
  bool keepClear = false;

 protected:
  virtual PointerFilter defaultPointer() const { return PointerFilter::Pass; }
};

class Canvas : public Component {
 public:
  static constexpr const char* kTypeName = "Canvas";
  const std::string& typeName() const override;
  enum class Mode { Overlay, Camera };
  Mode mode() const { return mode_; }
  void setMode(Mode m) { mode_ = m; }
  int order = 0;  // higher draws on top

 private:
  Mode mode_ = Mode::Overlay;
};

class Image : public Widget {
 public:
  static constexpr const char* kTypeName = "Image";
  const std::string& typeName() const override;
  float fill() const { return fill_; }
  // Kept within 0 to 1.
  void setFill(float f);
  Colour colour() const { return colour_; }
  void setColour(Colour c);

  std::string picture;          // file under assets/images, or empty for a plain colour
  enum class FillMode { Horizontal, Vertical, Radial } fillMode = FillMode::Horizontal;
  void setInitial(float fill, Colour c) { fill_ = fill < 0 ? 0 : fill > 1 ? 1 : fill; colour_ = c; }

 private:
  float fill_ = 1.0f;
  Colour colour_;
};

class Text : public Widget {
 public:
  static constexpr const char* kTypeName = "Text";
  const std::string& typeName() const override;
  const std::string& text() const { return text_; }
  void setText(const std::string& t);
  // A field the player types into: the runner's `type` and the keyboard fill it.
  bool editable = false;
  // What the words mean here, where the same English means another thing elsewhere or a language
  // must tell two rows apart: the catalogues' message context.
  std::string context;
  float fontSize = 32;
  Colour colour{0.1f, 0.1f, 0.1f, 1};
  void setInitial(std::string t) { text_ = std::move(t); }

 protected:
  PointerFilter defaultPointer() const override { return editable ? PointerFilter::Stop : PointerFilter::Pass; }

 private:
  std::string text_;
};

class Button : public Widget {
 public:
  static constexpr const char* kTypeName = "Button";
  const std::string& typeName() const override;
  bool pressable() const { return pressable_; }
  void setPressable(bool p);
  // A tap on a shown button: calls onPress if it is pressable, onRefused if it is not. True
  // when onPress was called.
  bool press();
  Binding onPress;
  Binding onRefused;  // a locked tile answering a press
  std::string label;
  std::string picture;
  Colour colour{0.95f, 0.95f, 0.95f, 1};
  // Drawn as the chosen one of its group (the control scheme in use, the picked flag).
  bool selected = false;
  // The button Escape, Backspace and the gamepad's B press while it is reachable: a panel's
  // close, the menu's exit, the drive's pause.
  bool cancel = false;
  // False for a corner button the arrow keys pass over (the pause over a lesson's card): held to
  // drive off, Up must not carry the focus from START ENGINE to it. Escape and Start reach it.
  bool arrowFocus = true;
  // A named shortcut the window binds to keys and gamepad buttons, pressing the button while it is
  // reachable ("road": R and Y; "brake": Space, and B and X while driving), or empty.
  std::string shortcut;
  void setInitial(bool pressable) { pressable_ = pressable; }

 protected:
  PointerFilter defaultPointer() const override { return PointerFilter::Stop; }

 private:
  bool pressable_ = true;
};

class Slider : public Widget {
 public:
  static constexpr const char* kTypeName = "Slider";
  const std::string& typeName() const override;
  float value() const { return value_; }
  float minimum() const { return min_; }
  float maximum() const { return max_; }
  // Held within the range; a change calls the binding.
  void setValue(float v);
  void setMaximum(float m);
  void setMinimum(float m);
  float normalized() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }
  Binding onChange;
  void setInitial(float min, float max, float value);

 protected:
  PointerFilter defaultPointer() const override { return PointerFilter::Stop; }

 private:
  float min_ = 0, max_ = 1, value_ = 0;
};

}  // namespace kovel
