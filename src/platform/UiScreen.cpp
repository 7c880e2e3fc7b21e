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

std::vector<float> mirroredRows(const std::vector<Rect>& rects) {
  std::vector<float> shift(rects.size(), 0.0f);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (rects[i].w <= 0) continue;
    std::vector<std::size_t> row;
    for (std::size_t j = 0; j < rects.size(); ++j)
      if (rects[j].w > 0 && rects[j].y == rects[i].y && rects[j].h == rects[i].h) row.push_back(j);
    if (row.size() < 2 || row.front() != i) continue;  // each row once, from its first member
    float left = rects[i].x, right = rects[i].x + rects[i].w;
    for (std::size_t j : row) {
      left = std::min(left, rects[j].x);
      right = std::max(right, rects[j].x + rects[j].w);
    }
    for (std::size_t j : row) shift[j] = left + right - (rects[j].x + rects[j].w) - rects[j].x;
  }
  return shift;
}

bool interactiveWidget(const Object& o) {
  if (o.get<Button>() || o.get<Slider>()) return true;
  auto* t = o.get<Text>();
  return t && t->editable;
}

void UiScreen::layout(const World& world, int w, int h) {
  canvas_ = canvasScale(w, h);
  rightToLeft_ = languageOf(storedLanguage(world.settings())).rightToLeft;
  boxes_.clear();
  controlsLive_ = false;
  std::vector<std::pair<const Object*, const Canvas*>> list;
  world.forEachRoot([&](const Object& root) {
    // Depth first in scene order; a canvas inside a canvas belongs to the outer one.
    std::vector<const Object*> todo{&root};
    while (!todo.empty()) {
      const Object* o = todo.back();
      todo.pop_back();
      if (!o->shownSelf()) continue;
      if (auto* c = o->get<Canvas>()) {
        list.emplace_back(o, c);
        continue;
      }
      for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) todo.push_back(it->get());
    }
  });
  std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.second->order < b.second->order; });
  for (auto& [o, c] : list)
    controlsLive_ |= o->get<DriveControls>() != nullptr && c->mode() == Canvas::Mode::Overlay;
  const Rect full{0, 0, canvas_.width, canvas_.height};
  for (bool camera : {true, false})
    for (auto& [o, c] : list) {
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
  // Read right to left, a row of buttons runs the other way; the driving controls stay put.
  std::vector<float> shift(o.children().size(), 0.0f);
  if (rightToLeft_ && !controls) {
    std::vector<Rect> rects;
    for (auto& c : o.children()) {
      const Widget* w = c->shownSelf() && c->get<Button>() ? firstWidget(*c) : nullptr;
      rects.push_back(w ? placeRect(w->rect, r) : Rect{});
    }
    shift = mirroredRows(rects);
  }
  for (std::size_t i = 0; i < o.children().size(); ++i) {
    Rect shifted{r.x + shift[i], r.y, r.w, r.h};
    walk(world, *o.children()[i], shifted, camera, controls);
  }
}

const UiScreen::Box* UiScreen::boxOf(ObjectId id) const {
  for (auto& b : boxes_)
    if (b.id == id) return &b;
  return nullptr;
}

Vec2 UiScreen::centreOf(ObjectId id) const {
  const Box* b = boxOf(id);
  return b ? b->rect.centre() : Vec2{-1, -1};
}

std::vector<Rect> UiScreen::keepClear(const World& world) const {
  std::vector<Rect> out;
  for (const Box& b : boxes_) {
    const Object* o = world.objectById(b.id);
    if (!o) continue;
    bool readout = false;
    for (auto& c : o->components())
      if (auto* w = componentAs<const Widget>(c.get())) readout |= w->keepClear;
    if (readout || interactiveWidget(*o)) out.push_back(b.rect);
  }
  return out;
}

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

bool UiScreen::reachable(const World& world, const Object& o, std::string& why) const {
  const Box* b = boxOf(o.id());
  if (!b || !o.shown()) {
    why = o.path() + " is not on screen (it or a parent is hidden, or it has no widget)";
    return false;
  }
  Vec2 c = b->rect.centre();
  if (c.x < 0 || c.y < 0 || c.x > canvas_.width || c.y > canvas_.height) {
    why = o.path() + " is outside the screen (its centre is at " + std::to_string(int(c.x)) + "," +
          std::to_string(int(c.y)) + " of " + std::to_string(int(canvas_.width)) + "x" +
          std::to_string(int(canvas_.height)) + ")";
    return false;
  }
  Object* taker = hit(world, c);
  if (taker == &o) return true;
  if (!taker) {
    why = o.path() + " does not take the pointer (its widgets pass it on)";
    return false;
  }
  why = o.path() + " is covered by " + pathOf(world, taker->id());
  return false;
}

}  // namespace kovel
