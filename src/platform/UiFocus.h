#pragma once
// Keyboard and gamepad use of the screen: a focus the arrow keys and the d-pad move between the
// buttons, sliders and text fields a click could reach (along a row or a column first), Enter or A to press the focused one, and Escape, Start,
// Backspace or B to press the reachable button the scene marks as its cancel. Opening a modal
// panel (a backdrop that takes the pointer) focuses its first button; closing it gives the focus
// back to the button that was focused before it opened.
#include <vector>

#include "platform/UiScreen.h"

namespace kovel {

class UiFocus {
 public:
  enum class Direction { Up, Down, Left, Right };

  // After each layout: follows panels opening and closing, drops a focus that can no longer be
  // reached.
  void update(const World& world, const UiScreen& screen);
  ObjectId focused() const { return focused_; }
  // The topmost modal backdrop on screen (0 for none): the panel the focus is kept in.
  ObjectId scope() const { return scope_; }

  // Moves to the nearest reachable button, slider or field that way, one in the same row (or
  // column) before any other; a focused slider takes left and
  // right as steps of a tenth of its range. With nothing focused, focuses the first one.
  void move(World& world, const UiScreen& screen, Direction d);
  // The focus on that widget, as a click on a field puts it there; nothing if it is no candidate.
  void focusOn(const World& world, const UiScreen& screen, ObjectId id);
  // Presses the focused button. False if nothing was pressed.
  bool activate(World& world, const UiScreen& screen);
  // Presses the topmost reachable button marked cancel, the driving controls' pause included.
  // False if there is none.
  bool cancel(World& world, const UiScreen& screen);
  // Presses the topmost reachable button with that shortcut. False if there is none.
  bool shortcut(World& world, const UiScreen& screen, const std::string& name);
  // A new scene.
  void reset();

  // The buttons, sliders and fields a click could reach, in draw order, into `out` (cleared first).
  static void candidates(const World& world, const UiScreen& screen, std::vector<const UiScreen::Box*>& out);

 private:
  struct Saved {
    ObjectId scope, focused;
  };
  ObjectId focused_ = 0;
  ObjectId scope_ = 0;
  bool started_ = false;
  std::vector<Saved> stack_;  // the panels under the open one, with their focus
  std::vector<const UiScreen::Box*> list_;  // the candidates, kept to spare an allocation each frame
};

}  // namespace kovel
