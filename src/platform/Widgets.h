#pragma once
// UI widgets: buttons, sliders, images, texts, and the canvas they sit on.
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

class Widget : public Component {
 public:
  RectLayout rect;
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
  float fontSize = 32;
  Colour colour{0.1f, 0.1f, 0.1f, 1};
  void setInitial(std::string t) { text_ = std::move(t); }

 private:
  std::string text_;
};

class Button : public Widget {
 public:
  static constexpr const char* kTypeName = "Button";
  const std::string& typeName() const override;
  bool pressable() const { return pressable_; }
  void setPressable(bool p);
  // A tap: calls the binding if the button is pressable and shown.
  bool press();
  Binding onPress;
  std::string label;
  std::string picture;
  Colour colour{0.95f, 0.95f, 0.95f, 1};
  void setInitial(bool pressable) { pressable_ = pressable; }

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

 private:
  float min_ = 0, max_ = 1, value_ = 0;
};

}  // namespace kovel
