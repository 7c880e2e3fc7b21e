#pragma once
// What the pointer does to the widgets of a laid-out screen: a button presses on release over
// it, a slider follows a drag, a text field takes typing once clicked and commits on Enter or a
// click elsewhere. Several pointers at once (fingers), each holding what it went down on. The
// window and the headless runner both feed it.
#include <string>
#include <vector>

#include "platform/UiScreen.h"

namespace kovel {

class UiPointer {
 public:
  // Pointer in canvas reference pixels (y up). Down returns true when a widget takes it.
  bool down(World& world, const UiScreen& screen, long long id, Vec2 p);
  void move(World& world, const UiScreen& screen, long long id, Vec2 p);
  void up(World& world, const UiScreen& screen, long long id, Vec2 p);

  // Whether the button is held down by a pointer (drawn pressed in).
  bool held(ObjectId button) const;

  // The text field being typed into, and what it holds so far.
  bool editing() const { return editId_ != 0; }
  ObjectId editedField() const { return editId_; }
  const std::string& editText() const { return edit_; }
  // Typing into the field from what it holds, as a click on it starts (the keyboard's focus
  // arriving on it does too). Anything else being typed into is kept first.
  void beginEdit(World& world, ObjectId field);
  void textInput(const std::string& utf8);
  void backspace();
  void commitEdit(World& world);
  void cancelEdit();

  // A new scene: nothing is held or edited any more.
  void reset();

  // The part of a slider's rectangle its knob's centre travels along (room for the knob at
  // both ends): the pointer's x on it gives the value.
  static Rect sliderTrack(const Rect& box);

 private:
  struct Hold {
    long long pointer;
    ObjectId id;
  };
  std::vector<Hold> buttons_, sliders_;
  ObjectId editId_ = 0;
  std::string edit_;
};

// Removes the last UTF-8 character of `s`.
void popUtf8(std::string& s);

}  // namespace kovel
