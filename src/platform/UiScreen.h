#pragma once
// The laid-out screen: every shown widget's rectangle in draw order, and the hit test a click or
// touch goes through. The window draws from it and routes the pointer through it; the headless
// runner's presses go through the same test, so a scripted press lands only where a click would.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"
#include "platform/UiLayout.h"
#include "platform/Widgets.h"

namespace kovel {

class World;

class UiScreen {
 public:
  struct Box {
    ObjectId id = 0;
    Rect rect;    // the object's first widget, canvas reference pixels (y up)
    Rect parent;  // the rectangle it was placed in (its other widgets are placed in it too)
    PointerFilter filter = PointerFilter::Pass;
    bool cameraCanvas = false;  // drawn before the overlays
    bool controls = false;      // inside the live on-screen driving controls' canvas
  };

  // Lays out every shown canvas of the world for a window of w x h pixels: camera-space canvases
  // first, then overlays, each set in canvas order, each canvas depth first in scene order.
  void layout(const World& world, int windowWidth, int windowHeight);

  const CanvasScale& canvas() const { return canvas_; }
  const std::vector<Box>& boxes() const { return boxes_; }
  const Box* boxOf(ObjectId id) const;
  // Whether a canvas carrying the on-screen driving controls overlays the drive this frame
  // (switched to camera space, on the completion screen, they stand down).
  bool driveControlsLive() const { return controlsLive_; }

  // The object that takes a pointer at `p`: the topmost widget under it that stops the pointer,
  // or the nearest parent that stops it of one that passes it on. Null when nothing takes it.
  Object* hit(const World& world, Vec2 p) const;

  // Whether a click at the centre of the object's drawn rectangle reaches it. If not, `why` says
  // what is in the way, in words that name it ("covered by Canvas/ExitP/Box").
  bool reachable(const World& world, const Object& o, std::string& why) const;
  // The same without the words, for checks made every frame.
  bool reachable(const World& world, const Object& o) const;
  Vec2 centreOf(ObjectId id) const;

  // What the game's own overlays (house panels) must leave uncovered: the rectangle of every
  // shown control (button, slider, text field), of every readout marked keepClear and of
  // everything else drawn (a panel, a picture, a sign, a caption, a line of text), into `out`
  // (cleared first). A modal panel's dimmed backdrop is the whole screen: no house panel goes
  // over it.
  void keepClear(const World& world, std::vector<Rect>& out) const;

 private:
  enum class Reach { Yes, NotShown, Outside, PassedOn, Covered };
  Reach reach(const World& world, const Object& o, Object*& taker) const;
  void walk(const World& world, const Object& o, const Rect& parent, bool camera, bool controls);
  CanvasScale canvas_;
  std::vector<Box> boxes_;
  // Work lists of layout(), kept from frame to frame so that laying out allocates nothing.
  std::vector<std::pair<const Object*, const Canvas*>> canvases_;
  std::vector<const Object*> todo_;
  bool rightToLeft_ = false;  // the stored language reads right to left
  bool controlsLive_ = false;
};

// For a language read right to left: `r`, a rect inside `parent`, as far from the parent's right
// edge as it was from its left. Applied at every level the whole screen is its own mirror image:
// labels go to the right of their buttons, rows run the other way, a corner's button goes to the
// other corner.
Rect mirroredIn(const Rect& r, const Rect& parent);
// Whether a picture points a way (back, next, out), and is drawn flipped where the screen is.
bool directionBearing(std::string_view picture);

// Whether the object takes part in the pointer at all: a button, a slider or an editable text.
bool interactiveWidget(const Object& o);
// Whether a widget of the object is drawn as something to see: a picture, a coloured image, a
// line of text, or a readout marked keepClear.
bool drawnWidget(const Object& o);

}  // namespace kovel
