#include "platform/UiScreen.h"

#include <algorithm>

#include "platform/Language.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {
const Widget* firstWidget(const Object& o) {
  for (auto& c : o.components())
    if (auto* w = componentAs<const Widget>(c.get())) return w;
  return nullptr;
}

// An object's widgets meet the pointer as the first one the scene set says, else as the
// strongest of their kinds (a label's object with a button on it takes the pointer).
PointerFilter filterOf(const Object& o) {
  PointerFilter kind = PointerFilter::Ignore;
  for (auto& c : o.components()) {
    auto* w = componentAs<const Widget>(c.get());
    if (!w) continue;
    if (w->pointer) return *w->pointer;
    kind = std::min(kind, w->pointerFilter());  // Stop < Pass < Ignore
  }
  return kind;
}

std::string pathOf(const World& world, ObjectId id) {
  Object* o = world.objectById(id);
  return o ? o->path() : "an object that is gone";
}
}  // namespace

Rect mirroredIn(const Rect& r, const Rect& parent) { return {2 * parent.x + parent.w - r.x - r.w, r.y, r.w, r.h}; }

bool directionBearing(std::string_view picture) {
  // The play triangle and the restart arrow keep their way, as media controls do in every script.
  return picture == "icon_back.png" || picture == "icon_next.png" || picture == "icon_exit.png";
}

bool drawnWidget(const Object& o) {
  for (auto& c : o.components()) {
    auto* w = componentAs<const Widget>(c.get());
    if (!w) continue;
    if (w->keepClear) return true;
    // Clear images only lay out their children; an empty text shows nothing.
    if (auto* im = componentAs<const Image>(c.get()); im && (!im->picture.empty() || im->colour().a > 0.02f) && im->fill() > 0)
      return true;
    if (auto* t = componentAs<const Text>(c.get()); t && !t->text().empty()) return true;
  }
  return false;
}

bool interactiveWidget(const Object& o) {
  if (o.get<Button>() || o.get<Slider>()) return true;
  auto* t = o.get<Text>();
  return t && t->editable;
}

void UiScreen::layout(const World& world, int w, int h) {
  canvas_ = canvasScale(w, h);
  // Read at each layout, so a change of language takes effect at the next one.
  rightToLeft_ = languageOf(storedLanguage(world.settings())).rightToLeft;
  boxes_.clear();
  controlsLive_ = false;
  canvases_.clear();
  world.forEachRoot([this](const Object& root) {
    // Depth first in scene order; a canvas inside a canvas belongs to the outer one.
    todo_.assign(1, &root);
    while (!todo_.empty()) {
      const Object* o = todo_.back();
      todo_.pop_back();
      if (!o->shownSelf()) continue;
      if (auto* c = o->get<Canvas>()) {
        // In canvas order, scene order among equals (a stable sort would take a buffer each frame).
        auto at = std::upper_bound(canvases_.begin(), canvases_.end(), c->order,
                                   [](int order, const auto& e) { return order < e.second->order; });
        canvases_.emplace(at, o, c);
        continue;
      }
      // Pushed in reverse because the stack pops the last one first; this keeps the children in
      // scene order.
      for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) todo_.push_back(it->get());
    }
  });
  for (auto& [o, c] : canvases_)
    controlsLive_ |= o->get<DriveControls>() != nullptr && c->mode() == Canvas::Mode::Overlay;
  const Rect full{0, 0, canvas_.width, canvas_.height};
  // Camera canvases are walked first whatever their order value, so overlay boxes come later in
  // the list and win the hit test.
  for (bool camera : {true, false})
    for (auto& [o, c] : canvases_) {
      if ((c->mode() == Canvas::Mode::Camera) != camera) continue;
      bool controls = o->get<DriveControls>() != nullptr && !camera;
      walk(world, *o, full, camera, controls);
    }
}

void UiScreen::walk(const World& world, const Object& o, const Rect& parent, bool camera, bool controls) {
  if (!o.shownSelf()) return;
  const Widget* first = firstWidget(o);
  Rect r = first ? placeRect(first->rect, parent) : parent;
  if (first) boxes_.push_back({o.id(), r, parent, filterOf(o), camera, controls});
  // Read right to left, each child goes to the mirror place of its own in this rect (the driving
  // controls stay under the hands): the child's rect is placed in a parent moved by the difference,
  // so that every widget of the child moves with it.
  const bool mirror = rightToLeft_ && !controls;
  for (auto& c : o.children()) {
    Rect in = r;
    if (mirror && c->shownSelf())
      if (const Widget* w = firstWidget(*c)) {
        Rect placed = placeRect(w->rect, r);
        in.x += mirroredIn(placed, r).x - placed.x;
      }
    walk(world, *c, in, camera, controls);
  }
}

const UiScreen::Box* UiScreen::boxOf(ObjectId id) const {
  for (auto& b : boxes_)
    if (b.id == id) return &b;
  return nullptr;
}

// Without a box the result is (-1, -1), a point outside the canvas.
Vec2 UiScreen::centreOf(ObjectId id) const {
  const Box* b = boxOf(id);
  return b ? b->rect.centre() : Vec2{-1, -1};
}

void UiScreen::keepClear(const World& world, std::vector<Rect>& out) const {
  out.clear();
  for (const Box& b : boxes_) {
    const Object* o = world.objectById(b.id);
    if (!o) continue;
    if (drawnWidget(*o) || interactiveWidget(*o)) out.push_back(b.rect);
  }
}

// For a widget that passes the pointer on, a parent is judged by its filter alone: it can be
// returned even where `p` lies outside its own rectangle. The climb ends at the canvas, and if no
// parent stops the pointer, the search goes on with the boxes below.
Object* UiScreen::hit(const World& world, Vec2 p) const {
  for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
    if (it->filter == PointerFilter::Ignore || !it->rect.contains(p)) continue;
    Object* o = world.objectById(it->id);
    if (!o) continue;
    if (it->filter == PointerFilter::Stop) return o;
    // Passed on: to the nearest parent on the canvas that takes the pointer, else to what lies
    // underneath.
    for (Object* up = o->parent(); up && !up->get<Canvas>(); up = up->parent())
      if (const Box* b = boxOf(up->id()); b && b->filter == PointerFilter::Stop) return up;
  }
  return nullptr;
}

// The checks run from the plainest cause to the hit test, so the first that fails gives the
// reason. A label that passes the pointer to a panel behind it counts as Covered, with the panel
// as `taker`; PassedOn means that nothing took the point, and `taker` is then null.
UiScreen::Reach UiScreen::reach(const World& world, const Object& o, Object*& taker) const {
  taker = nullptr;
  const Box* b = boxOf(o.id());
  if (!b || !o.shown()) return Reach::NotShown;
  Vec2 c = b->rect.centre();
  if (c.x < 0 || c.y < 0 || c.x > canvas_.width || c.y > canvas_.height) return Reach::Outside;
  taker = hit(world, c);
  if (taker == &o) return Reach::Yes;
  return taker ? Reach::Covered : Reach::PassedOn;
}

bool UiScreen::reachable(const World& world, const Object& o) const {
  Object* taker;
  return reach(world, o, taker) == Reach::Yes;
}

// `why` is written only when the answer is false; on success it keeps what it held. Only the
// Covered case reads `taker`, which is never null there.
bool UiScreen::reachable(const World& world, const Object& o, std::string& why) const {
  Object* taker;
  switch (reach(world, o, taker)) {
    case Reach::Yes: return true;
    case Reach::NotShown: why = o.path() + " is not on screen (it or a parent is hidden, or it has no widget)"; break;
    case Reach::Outside: {
      Vec2 c = centreOf(o.id());
      why = o.path() + " is outside the screen (its centre is at " + std::to_string(int(c.x)) + "," +
            std::to_string(int(c.y)) + " of " + std::to_string(int(canvas_.width)) + "x" +
            std::to_string(int(canvas_.height)) + ")";
      break;
    }
    case Reach::PassedOn: why = o.path() + " does not take the pointer (its widgets pass it on)"; break;
    case Reach::Covered: why = o.path() + " is covered by " + pathOf(world, taker->id()); break;
  }
  return false;
}

}  // namespace kovel
