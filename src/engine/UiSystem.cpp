#include "engine/UiSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/GlTextures.h"
#include "engine/TextRenderer.h"
#include "engine/UiDriveControls.h"
#include "engine/UiPainter.h"
#include "platform/Vehicle.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace kovel {

namespace {
const Widget* firstWidget(const Object& o) {
  for (auto& c : o.components())
    if (auto* w = dynamic_cast<const Widget*>(c.get())) return w;
  return nullptr;
}

bool interactive(const Object& o) {
  if (o.get<Button>() || o.get<Slider>()) return true;
  auto* t = o.get<Text>();
  return t && t->editable;
}

float luminance(Colour c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Pictures drawn with fixed corners: the game's panel and button pictures keep their rounded
// corners at any size.
bool slicedPicture(const std::string& name) { return name.rfind("panel", 0) == 0 || name.rfind("button", 0) == 0; }
}  // namespace

void popUtf8(std::string& s) {
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;  // stop after the lead byte
  }
}

UiSystem::UiSystem(UiPainter& p, TextRenderer& t, GlTextures& x, UiDriveControls& c)
    : painter_(p), text_(t), textures_(x), controls_(c) {}

void UiSystem::reset() {
  buttons_.clear();
  sliders_.clear();
  if (focus_) SDL_StopTextInput();
  focus_ = 0;
  edit_.clear();
}

const UiSystem::Box* UiSystem::boxOf(ObjectId id) const {
  for (auto& b : boxes_)
    if (b.id == id) return &b;
  return nullptr;
}

void UiSystem::layoutOnly(World& world, int w, int h) {
  canvas_ = canvasScale(w, h);
  boxes_.clear();
  canvases(world, true, false, false);
  canvases(world, false, false, false);
}

void UiSystem::draw(World& world, int w, int h, bool cameraCanvases, bool tiltAvailable) {
  canvas_ = canvasScale(w, h);
  if (cameraCanvases) {
    boxes_.clear();
    caretBlink_ += 1.0f / 60.0f;
  }
  painter_.begin(w, h);
  drawing_ = true;
  canvases(world, cameraCanvases, true, tiltAvailable);
  drawing_ = false;
}

void UiSystem::canvases(World& world, bool cameraCanvases, bool draw, bool tiltAvailable) {
  std::vector<std::pair<Object*, Canvas*>> list;
  std::vector<Object*> stack;
  world.forEachRoot([&](Object& root) {
    // Depth first in scene order; a canvas inside a canvas belongs to the outer one.
    std::vector<Object*> todo{&root};
    while (!todo.empty()) {
      Object* o = todo.back();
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
  if (cameraCanvases) {
    // The driving controls are live only while their canvas overlays the drive: switched to
    // camera space (the completion screen) they stand down, pedals and all.
    bool controlsShown = false;
    for (auto& [o, c] : list)
      controlsShown |= o->get<DriveControls>() != nullptr && c->mode() == Canvas::Mode::Overlay;
    controls_.place(controlsShown, world.controlScheme(), canvas_);
  }
  const Rect full{0, 0, canvas_.width, canvas_.height};
  for (auto& [o, c] : list) {
    if ((c->mode() == Canvas::Mode::Camera) != cameraCanvases) continue;
    walk(world, *o, full, draw);
    if (draw && o->get<DriveControls>() && c->mode() == Canvas::Mode::Overlay)
      controls_.draw(painter_, textures_, text_, tiltAvailable);
  }
}

void UiSystem::walk(World& world, Object& o, const Rect& parent, bool draw) {
  if (!o.shownSelf()) return;
  const Widget* first = firstWidget(o);
  Rect r = first ? placeRect(first->rect, parent) : parent;
  if (first) boxes_.push_back({o.id(), r});
  if (draw && first) drawObject(o, r, parent);
  for (auto& c : o.children()) walk(world, *c, r, draw);
}

void UiSystem::drawObject(Object& o, const Rect&, const Rect& parent) {
  const float s = canvas_.scale;
  for (auto& comp : o.components()) {
    if (auto* im = dynamic_cast<Image*>(comp.get())) {
      Rect r = placeRect(im->rect, parent);
      const GlTexture& tex = textures_.get(im->picture);
      UiPainter::Quad q;
      q.colour = im->colour();
      q.texture = im->picture.empty() ? 0 : tex.id;
      if (im->fillMode == Image::FillMode::Radial) {
        q.rect = scaled(r, s);
        q.shape = UiPainter::Shape::Radial;
        q.fill = im->fill();
        if (q.fill > 0) painter_.draw(q);
      } else if (slicedPicture(im->picture) && im->fill() >= 1 && !tex.missing) {
        Slice pieces[9];
        int n = nineSlice(scaled(r, s), 26 * s, 48.0f / tex.width, 48.0f / tex.height, pieces);
        for (int i = 0; i < n; ++i) {
          q.rect = pieces[i].rect;
          q.uv = pieces[i].uv;
          painter_.draw(q);
        }
      } else {
        FillPart part = fillPart(r, im->fillMode, im->fill());
        q.rect = scaled(part.rect, s);
        q.uv = part.uv;
        painter_.draw(q);
      }
    } else if (auto* b = dynamic_cast<Button*>(comp.get())) {
      Rect r = scaled(placeRect(b->rect, parent), s);
      bool held = false;
      for (auto& h : buttons_) held |= h.id == o.id();
      Colour c = b->colour;
      if (!b->pressable()) c = {c.r * 0.55f + 0.2f, c.g * 0.55f + 0.2f, c.b * 0.55f + 0.2f, c.a * 0.6f};
      else if (held) c = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
      if (held) r = {r.x + r.w * 0.02f, r.y + r.h * 0.03f, r.w * 0.96f, r.h * 0.94f};
      if (!b->picture.empty()) {
        const GlTexture& tex = textures_.get(b->picture);
        UiPainter::Quad q;
        q.colour = c;
        q.texture = tex.id;
        if (slicedPicture(b->picture) && !tex.missing) {
          Slice pieces[9];
          int n = nineSlice(r, 24 * s, 48.0f / tex.width, 48.0f / tex.height, pieces);
          for (int i = 0; i < n; ++i) {
            q.rect = pieces[i].rect;
            q.uv = pieces[i].uv;
            painter_.draw(q);
          }
        } else {
          q.rect = r;
          painter_.draw(q);
        }
      } else {
        painter_.rect({r.x, r.y - 3 * s, r.w, r.h}, {0, 0, 0, 0.25f * c.a}, 14 * s);
        painter_.rect(r, c, 14 * s);
      }
      if (!b->label.empty()) {
        float size = std::min(r.h / s * 0.42f, 34.0f);
        int px = static_cast<int>(size * s);
        int width = text_.measure(b->label, px, true);
        if (width > r.w * 0.9f && width > 0) px = std::max(6, static_cast<int>(px * r.w * 0.9f / width));
        if (auto* t = text_.get(b->label, px, true)) {
          bool darkText = b->picture.empty() && luminance(b->colour) > 0.55f;
          Colour tc = darkText ? Colour{0.12f, 0.12f, 0.14f, 1} : Colour{1, 1, 1, 1};
          if (!b->pressable()) tc.a = 0.6f;
          Vec2 ctr = r.centre();
          Rect tr{std::round(ctr.x - t->width / 2.0f), std::round(ctr.y - t->height / 2.0f), float(t->width),
                  float(t->height)};
          if (!darkText) painter_.image({tr.x + 1.5f * s, tr.y - 1.5f * s, tr.w, tr.h}, t->texture, {0, 0, 0, 0.35f * tc.a});
          painter_.image(tr, t->texture, tc);
        }
      }
    } else if (auto* sl = dynamic_cast<Slider*>(comp.get())) {
      Rect r = scaled(placeRect(sl->rect, parent), s);
      float th = std::max(6 * s, r.h * 0.22f);
      float knob = std::min(r.h * 0.9f, 44 * s);
      Rect track{r.x + knob / 2, r.y + (r.h - th) / 2, r.w - knob, th};
      painter_.rect(track, {0.2f, 0.2f, 0.22f, 0.55f}, th / 2);
      float t = sl->normalized();
      painter_.rect({track.x, track.y, track.w * t, track.h}, {0.2f, 0.6f, 1.0f, 1}, th / 2);
      UiPainter::Quad q;
      q.rect = {track.x + track.w * t - knob / 2, r.y + (r.h - knob) / 2, knob, knob};
      q.shape = UiPainter::Shape::Circle;
      q.colour = {0, 0, 0, 0.25f};
      q.rect.y -= 2 * s;
      painter_.draw(q);
      q.rect.y += 2 * s;
      q.colour = {1, 1, 1, 1};
      painter_.draw(q);
    } else if (auto* tx = dynamic_cast<Text*>(comp.get())) {
      Rect r = scaled(placeRect(tx->rect, parent), s);
      bool focused = focus_ == o.id();
      const std::string& shown = focused ? edit_ : tx->text();
      if (tx->editable) {
        painter_.rect(r, focused ? Colour{1, 1, 1, 0.95f} : Colour{1, 1, 1, 0.8f}, 8 * s);
        if (focused) {
          painter_.rect({r.x, r.y, r.w, 2 * s}, {0.2f, 0.6f, 1.0f, 1});
        }
      }
      int px = static_cast<int>(std::round(tx->fontSize * s));
      const TextRenderer::Rendered* t = nullptr;
      if (!shown.empty()) {
        int width = text_.measure(shown, px, false);
        t = text_.get(shown, px, false, width > r.w ? static_cast<int>(std::max(8.0f, r.w)) : 0);
      }
      Vec2 ctr = r.centre();
      float right = ctr.x;
      if (t) {
        Rect tr{std::round(ctr.x - t->width / 2.0f), std::round(ctr.y - t->height / 2.0f), float(t->width), float(t->height)};
        painter_.image(tr, t->texture, tx->colour);
        right = tr.x + tr.w;
      }
      if (focused && std::fmod(caretBlink_, 1.0f) < 0.6f)
        painter_.rect({right + 2 * s, ctr.y - px * 0.5f, 2 * s, px * 1.0f}, tx->colour);
    }
  }
}

Object* UiSystem::interactiveAt(World& world, Vec2 p) const {
  for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
    if (!it->rect.contains(p)) continue;
    // The topmost thing drawn there takes the pointer; a label or picture on a button passes it
    // to the button.
    for (Object* o = world.objectById(it->id); o; o = o->parent()) {
      if (interactive(*o)) return o;
      if (o->get<Canvas>()) break;
    }
    return nullptr;
  }
  return nullptr;
}

bool UiSystem::pointerDown(World& world, long long id, Vec2 p) {
  bool overSomething = false;
  for (auto& b : boxes_) overSomething |= b.rect.contains(p);
  Object* o = interactiveAt(world, p);
  if (focus_ && (!o || o->id() != focus_)) commitEdit(world);
  if (!o) return overSomething;
  if (auto* b = o->get<Button>(); b && b->pressable()) buttons_.push_back({id, o->id()});
  if (o->get<Slider>()) {
    sliders_.push_back({id, o->id()});
    pointerMove(world, id, p);
  }
  if (auto* t = o->get<Text>(); t && t->editable && focus_ != o->id()) {
    focus_ = o->id();
    edit_ = t->text();
    caretBlink_ = 0;
    SDL_StartTextInput();
  }
  return true;
}

void UiSystem::pointerMove(World& world, long long id, Vec2 p) {
  for (auto& h : sliders_) {
    if (h.pointer != id) continue;
    Object* o = world.objectById(h.id);
    Slider* s = o ? o->get<Slider>() : nullptr;
    const Box* box = boxOf(h.id);
    if (!s || !box || !o->shown()) continue;
    const float knob = std::min(box->rect.h * 0.9f, 44.0f);
    Rect track{box->rect.x + knob / 2, box->rect.y, box->rect.w - knob, box->rect.h};
    float v = sliderValueAt(track, p.x, s->minimum(), s->maximum());
    if (v != s->value()) s->setValue(v);
  }
}

void UiSystem::pointerUp(World& world, long long id, Vec2 p) {
  std::vector<ObjectId> press;
  for (auto it = buttons_.begin(); it != buttons_.end();) {
    if (it->pointer == id) {
      press.push_back(it->id);
      it = buttons_.erase(it);
    } else {
      ++it;
    }
  }
  sliders_.erase(std::remove_if(sliders_.begin(), sliders_.end(), [id](const Hold& h) { return h.pointer == id; }),
                 sliders_.end());
  for (ObjectId bid : press) {
    const Box* box = boxOf(bid);
    Object* o = world.objectById(bid);
    if (!box || !o || !box->rect.contains(p)) continue;  // released elsewhere: no press
    if (auto* b = o->get<Button>()) b->press();
  }
}

void UiSystem::textInput(const std::string& utf8) {
  if (focus_) edit_ += utf8;
}

void UiSystem::backspace() {
  if (focus_) popUtf8(edit_);
}

void UiSystem::commitEdit(World& world) {
  if (!focus_) return;
  ObjectId id = focus_;
  focus_ = 0;
  SDL_StopTextInput();
  Object* o = world.objectById(id);
  if (auto* t = o ? o->get<Text>() : nullptr; t && t->text() != edit_) t->setText(edit_);
  edit_.clear();
}

void UiSystem::cancelEdit() {
  if (focus_) SDL_StopTextInput();
  focus_ = 0;
  edit_.clear();
}

bool UiSystem::pressBack(World& world) {
  for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
    Object* o = world.objectById(it->id);
    auto* b = o ? o->get<Button>() : nullptr;
    if (b && b->pressable() && o->shown() && b->onPress && isBackOperation(b->onPress.op->name)) return b->press();
  }
  return false;
}

}  // namespace kovel
