#include "platform/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/World.h"

namespace kovel {

namespace {
// Buttons, sliders and text fields: everything a click could work.
bool focusable(const Object& o) { return interactiveWidget(o); }

// How far the two spans [a, a + an] and [b, b + bn] overlap (negative: the gap between them).
float spanOverlap(float a, float an, float b, float bn) { return std::min(a + an, b + bn) - std::max(a, b); }

// Finds the topmost box that stops the pointer but is no interactive widget itself, such as a
// panel behind its buttons; 0 means there is none.
ObjectId modalScope(const World& world, const UiScreen& screen) {
  const auto& boxes = screen.boxes();
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
    if (it->filter != PointerFilter::Stop) continue;
    Object* o = world.objectById(it->id);
    if (o && !interactiveWidget(*o)) return it->id;
  }
  return 0;
}
}  // namespace

void UiFocus::candidates(const World& world, const UiScreen& screen, std::vector<const UiScreen::Box*>& out) {
  out.clear();
  for (auto& b : screen.boxes()) {
    if (b.controls) continue;  // the pedals and wheel are driven, not focused
    Object* o = world.objectById(b.id);
    if (!o || !focusable(*o)) continue;
    if (auto* button = o->get<Button>(); button && !button->arrowFocus) continue;
    if (screen.reachable(world, *o)) out.push_back(&b);
  }
}

void UiFocus::focusOn(const World& world, const UiScreen& screen, ObjectId id) {
  candidates(world, screen, list_);
  if (std::any_of(list_.begin(), list_.end(), [id](auto* b) { return b->id == id; })) focused_ = id;
}

void UiFocus::reset() {
  focused_ = scope_ = 0;
  started_ = false;
  stack_.clear();
}

void UiFocus::update(const World& world, const UiScreen& screen) {
  candidates(world, screen, list_);
  const auto& list = list_;
  auto isCandidate = [&](ObjectId id) {
    return id && std::any_of(list.begin(), list.end(), [id](auto* b) { return b->id == id; });
  };
  ObjectId first = list.empty() ? 0 : list.front()->id;
  ObjectId scope = modalScope(world, screen);
  if (!started_) {
    started_ = true;
    scope_ = scope;
    focused_ = first;
    return;
  }
  // A scope already on the stack means a panel closed; an unknown one means a panel opened. With
  // {0, 3} and {7, 5} saved while 9 is on top, a jump straight to scope 0 drops both entries and
  // focuses 3, or the first candidate if 3 is no longer one.
  if (scope != scope_) {
    auto back = std::find_if(stack_.begin(), stack_.end(), [scope](const Saved& s) { return s.scope == scope; });
    if (back != stack_.end()) {
      // A panel closed: back to the button that opened it.
      ObjectId was = back->focused;
      stack_.erase(back, stack_.end());
      focused_ = isCandidate(was) ? was : first;
    } else {
      stack_.push_back({scope_, focused_});
      focused_ = first;
    }
    scope_ = scope;
    return;
  }
  if (!isCandidate(focused_)) focused_ = first;
}

void UiFocus::move(World& world, const UiScreen& screen, Direction d) {
  candidates(world, screen, list_);
  const auto& list = list_;
  if (list.empty()) return;
  const UiScreen::Box* from = nullptr;
  for (auto* b : list)
    if (b->id == focused_) from = b;
  if (!from) {
    focused_ = list.front()->id;
    return;
  }
  Object* o = world.objectById(from->id);
  if (auto* s = o ? o->get<Slider>() : nullptr; s && (d == Direction::Left || d == Direction::Right)) {
    float step = (s->maximum() - s->minimum()) / 10;
    s->setValue(s->value() + (d == Direction::Right ? step : -step));
    return;
  }
  const Vec2 dir = d == Direction::Up ? Vec2{0, 1} : d == Direction::Down ? Vec2{0, -1} : d == Direction::Left ? Vec2{-1, 0} : Vec2{1, 0};
  const bool sideways = d == Direction::Left || d == Direction::Right;
  const Vec2 c = from->rect.centre();
  // What shares the row (Left, Right) or the column (Up, Down) comes first, nearest first, so
  // that a row is never skipped for something nearer off to the side; then the rest, straight
  // ahead counting more than off to the side.
  float best = std::numeric_limits<float>::max();
  bool bestInLine = false;
  ObjectId to = 0;
  const Rect& f = from->rect;
  for (auto* b : list) {
    if (b == from) continue;
    Vec2 v = b->rect.centre() - c;
    float along = glm::dot(v, dir);
    if (along <= 1) continue;
    const Rect& r = b->rect;
    float shared = sideways ? spanOverlap(f.y, f.h, r.y, r.h) : spanOverlap(f.x, f.w, r.x, r.w);
    bool inLine = shared > 1;
    float across = std::fabs(v.x * dir.y - v.y * dir.x);
    float score = inLine ? along + across / 4 : along + 2 * across;
    if (inLine != bestInLine ? inLine : score < best) best = score, bestInLine = inLine, to = b->id;
  }
  if (to) focused_ = to;
}

// The object lookup cannot give null here, since candidates() kept only boxes whose object exists.
// A focused slider gives false.
bool UiFocus::activate(World& world, const UiScreen& screen) {
  candidates(world, screen, list_);
  for (auto* b : list_)
    if (b->id == focused_)
      if (auto* button = world.objectById(b->id)->get<Button>()) return button->press();
  return false;
}

namespace {
// Presses the topmost reachable, pressable button that `marked` picks. Any reachable button,
// those on the driving controls' canvas too: the drive's pause is one, though the arrow keys
// never focus it.
template <class Marked>
bool pressTopmost(World& world, const UiScreen& screen, Marked marked) {
  const auto& boxes = screen.boxes();
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
    Object* o = world.objectById(it->id);
    auto* b = o ? o->get<Button>() : nullptr;
    // The first match ends the search whatever press() returns; a marked button that is
    // unreachable or not pressable is passed over for one below it.
    if (b && marked(*b) && b->pressable() && screen.reachable(world, *o)) return b->press();
  }
  return false;
}
}  // namespace

bool UiFocus::cancel(World& world, const UiScreen& screen) {
  return pressTopmost(world, screen, [](const Button& b) { return b.cancel; });
}

bool UiFocus::shortcut(World& world, const UiScreen& screen, const std::string& name) {
  return pressTopmost(world, screen, [&](const Button& b) { return !name.empty() && b.shortcut == name; });
}

}  // namespace kovel
