#include "engine/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/GlTextures.h"
#include "engine/TextFit.h"
#include "engine/TextRenderer.h"
#include "engine/UiDriveControls.h"
#include "engine/UiPainter.h"
#include "platform/Language.h"
#include "platform/Vehicle.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace kovel {

namespace {
// The weights add up to 1, so white gives 1. Against the 0.55 used for button labels, pure green
// (0.59) gets dark text and pure red (0.3) white.
float luminance(Colour c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Pictures drawn with fixed corners: the game's panel and button pictures keep their rounded
// corners at any size.
bool slicedPicture(const std::string& name) { return name.rfind("panel", 0) == 0 || name.rfind("button", 0) == 0; }
}  // namespace

UiSystem::UiSystem(UiPainter& p, TextRenderer& t, GlTextures& x, const UiDriveControls& c, const UiScreen& screen,
                   const UiPointer& pointer)
    : painter_(p), text_(t), textures_(x), controls_(c), screen_(screen), pointer_(pointer) {}

void UiSystem::reset() { focusRing_ = 0; }

void UiSystem::layout(World& world, int w, int h) {
  windowW_ = w;
  windowH_ = h;
  drawnTexts_.clear();
  // The caret blinks by the real time since the field took the keyboard, whatever the frame
  // rate and the game's time scale; it comes on as the field does.
  if (pointer_.editing() && !editing_) caretSince_ = world.realTime();
  editing_ = pointer_.editing();
  if (caretSince_ < 0) caretSince_ = world.realTime();
  caretPhase_ = static_cast<float>(ticksToSeconds(world.realTime() - caretSince_));
}

void UiSystem::draw(World& world, bool cameraCanvases, bool tiltAvailable) {
  painter_.begin(windowW_, windowH_);
  const std::string language = storedLanguage(world.settings());
  text_.setLanguage(language);
  textures_.setLanguage(language);  // gathered before the world is drawn: its pictures too
  bool inControls = false, controlsDrawn = false;
  auto drawControls = [&] {
    drawDriveControls(controls_, painter_, textures_, text_, tiltAvailable);
    controlsDrawn = true;
  };
  for (auto& b : screen_.boxes()) {
    if (b.cameraCanvas != cameraCanvases) continue;
    // The on-screen pedals and wheel go over their own canvas's widgets, under later canvases.
    if (inControls && !b.controls) drawControls();
    inControls = b.controls;
    if (Object* o = world.objectById(b.id)) drawObject(*o, b.parent);
  }
  if (!cameraCanvases && screen_.driveControlsLive() && !controlsDrawn) drawControls();
}

void UiSystem::drawFocusRing(const Rect& r) {
  const float s = screen_.canvas().scale;
  painter_.rect({r.x - 7 * s, r.y - 7 * s, r.w + 14 * s, r.h + 14 * s}, {1, 1, 1, 1}, 18 * s);
  painter_.rect({r.x - 4 * s, r.y - 4 * s, r.w + 8 * s, r.h + 8 * s}, {0.1f, 0.45f, 0.95f, 1}, 16 * s);
}

void UiSystem::drawFocusFrame(const Rect& r) {
  // The same blue and white as a button's ring, open in the middle: a slider's track and a
  // field's box do not cover what lies inside them.
  const float s = screen_.canvas().scale;
  auto frame = [&](float out, float width, Colour c) {
    Rect o{r.x - out * s, r.y - out * s, r.w + 2 * out * s, r.h + 2 * out * s};
    const float t = width * s;
    painter_.rect({o.x, o.y, o.w, t}, c);
    painter_.rect({o.x, o.y + o.h - t, o.w, t}, c);
    painter_.rect({o.x, o.y + t, t, o.h - 2 * t}, c);
    painter_.rect({o.x + o.w - t, o.y + t, t, o.h - 2 * t}, c);
  };
  frame(7, 3, {1, 1, 1, 1});
  frame(4, 3, {0.1f, 0.45f, 0.95f, 1});
}

void UiSystem::drawObject(Object& o, const Rect& parent) {
  for (auto& comp : o.components()) {
    if (auto* im = componentAs<Image>(comp.get()))
      drawImage(*im, parent);
    else if (auto* b = componentAs<Button>(comp.get()))
      drawButton(o, *b, parent);
    else if (auto* sl = componentAs<Slider>(comp.get()))
      drawSlider(o, *sl, parent);
    else if (auto* tx = componentAs<Text>(comp.get()))
      drawText(o, *tx, parent);
  }
}

// A picture that points a way points the other way on a mirrored screen.
bool UiSystem::flipped(const std::string& picture) const {
  return text_.language().rightToLeft && directionBearing(picture);
}

void UiSystem::drawSliced(UiPainter::Quad q, const Rect& r, float corner, const GlTexture& tex) {
  Slice pieces[9];
  int n = nineSlice(r, corner, 48.0f / tex.width, 48.0f / tex.height, pieces);
  for (int i = 0; i < n; ++i) {
    q.rect = pieces[i].rect;
    q.uv = pieces[i].uv;
    painter_.draw(q);
  }
}

void UiSystem::drawImage(const Image& im, const Rect& parent) {
  const float s = screen_.canvas().scale;
  Rect r = placeRect(im.rect, parent);
  const GlTexture& tex = textures_.get(im.picture);
  UiPainter::Quad q;
  q.colour = im.colour();
  q.texture = im.picture.empty() ? 0 : tex.id;
  if (im.fillMode == Image::FillMode::Radial) {
    q.rect = scaled(r, s);
    q.shape = UiPainter::Shape::Radial;
    q.fill = im.fill();
    if (q.fill > 0) painter_.draw(q);
  } else if (slicedPicture(im.picture) && im.fill() >= 1 && !tex.missing) {
    drawSliced(q, scaled(r, s), 26 * s, tex);
  } else {
    FillPart part = fillPart(r, im.fillMode, im.fill());
    q.rect = scaled(part.rect, s);
    q.uv = part.uv;
    if (flipped(im.picture)) std::swap(q.uv.x, q.uv.z);
    painter_.draw(q);
  }
}

void UiSystem::drawButton(Object& o, const Button& b, const Rect& parent) {
  const float s = screen_.canvas().scale;
  Rect r = scaled(placeRect(b.rect, parent), s);
  bool held = b.pressable() && pointer_.held(o.id());
  // The keyboard's and gamepad's focus, then the chosen one of a group, as rings behind it.
  if (focusRing_ == o.id()) drawFocusRing(r);
  if (b.selected) painter_.rect({r.x - 4 * s, r.y - 4 * s, r.w + 8 * s, r.h + 8 * s}, {1.0f, 0.8f, 0.1f, 1}, 16 * s);
  Colour c = b.colour;
  if (!b.pressable()) c = {c.r * 0.55f + 0.2f, c.g * 0.55f + 0.2f, c.b * 0.55f + 0.2f, c.a * 0.6f};
  else if (held) c = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
  if (held) r = {r.x + r.w * 0.02f, r.y + r.h * 0.03f, r.w * 0.96f, r.h * 0.94f};
  if (!b.picture.empty()) {
    const GlTexture& tex = textures_.get(b.picture);
    UiPainter::Quad q;
    q.colour = c;
    q.texture = tex.id;
    if (slicedPicture(b.picture) && !tex.missing) {
      drawSliced(q, r, 24 * s, tex);
    } else {
      q.rect = r;
      if (flipped(b.picture)) q.uv = {1, 0, 0, 1};
      painter_.draw(q);
    }
  } else {
    painter_.rect({r.x, r.y - 3 * s, r.w, r.h}, {0, 0, 0, 0.25f * c.a}, 14 * s);
    painter_.rect(r, c, 14 * s);
  }
  if (!b.label.empty()) drawButtonLabel(o, b, r);
}

// The label in the room its icons leave, shrunk to the button's height where its letters stand
// taller; light letters with a shadow on a picture or a dark button, dark ones on a light button.
void UiSystem::drawButtonLabel(Object& o, const Button& b, const Rect& r) {
  const float s = screen_.canvas().scale;
  const std::string_view label = translated(text_.language().code, b.label);
  pictures_.clear();
  for (auto& child : o.children())
    if (const UiScreen::Box* box = child->shownSelf() && child->get<Image>() ? screen_.boxOf(child->id()) : nullptr)
      pictures_.push_back(scaled(box->rect, s));
  LabelPlace place =
      placeLabel(r, pictures_, s, [&](int px) { return static_cast<float>(text_.measure(label, px, true)); });
  Rect roomRect{place.room.centre - place.room.width / 2, r.y, place.room.width, r.h};
  const TextRenderer::Rendered* t = text_.get(label, place.px, true);
  // Letters taller than the button (Nastaliq's stacks) are drawn smaller, to stay on it.
  if (Rect ink = t ? inkOf(*t, 0, 0) : Rect{}; ink.h > r.h) t = text_.get(label, inkFitPixels(place.px, ink.h, r.h), true);
  if (!t) return;
  bool darkText = b.picture.empty() && luminance(b.colour) > 0.55f;
  Colour tc = darkText ? Colour{0.12f, 0.12f, 0.14f, 1} : Colour{1, 1, 1, 1};
  if (!b.pressable()) tc.a = 0.6f;
  Vec2 ctr = roomRect.centre();
  Rect tr{std::round(ctr.x - t->width / 2.0f), std::round(ctr.y - t->height / 2.0f), float(t->width),
          float(t->height)};
  tr.y += inkShift(*t, tr.y, r);
  if (!darkText) text_.draw(painter_, *t, tr.x + 1.5f * s, tr.y - 1.5f * s, {0, 0, 0, 0.35f * tc.a});
  text_.draw(painter_, *t, tr.x, tr.y, tc);
  drawnTexts_.push_back({o.id(), r, inkOf(*t, tr.x, tr.y)});
}

void UiSystem::drawSlider(Object& o, const Slider& sl, const Rect& parent) {
  const float s = screen_.canvas().scale;
  Rect r = scaled(placeRect(sl.rect, parent), s);
  if (focusRing_ == o.id()) drawFocusFrame(r);
  float th = std::max(6 * s, r.h * 0.22f);
  float knob = std::min(r.h * 0.9f, 44 * s);
  Rect track{r.x + knob / 2, r.y + (r.h - th) / 2, r.w - knob, th};
  painter_.rect(track, {0.2f, 0.2f, 0.22f, 0.55f}, th / 2);
  float t = sl.normalized();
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
}

void UiSystem::drawText(Object& o, const Text& tx, const Rect& parent) {
  const float s = screen_.canvas().scale;
  Rect r = scaled(placeRect(tx.rect, parent), s);
  bool focused = pointer_.editedField() == o.id();
  // What the player types is shown as typed; everything else in the player's language.
  const std::string_view shown =
      focused ? pointer_.editText() : tx.editable ? tx.text() : translated(text_.language().code, tx.context, tx.text());
  if (tx.editable) {
    if (focusRing_ == o.id()) drawFocusFrame(r);
    painter_.rect(r, focused ? Colour{1, 1, 1, 0.95f} : Colour{1, 1, 1, 0.8f}, 8 * s);
    if (focused) {
      painter_.rect({r.x, r.y, r.w, 2 * s}, {0.2f, 0.6f, 1.0f, 1});
    }
  }
  int px = static_cast<int>(std::round(tx.fontSize * s));
  const TextRenderer::Rendered* t = shown.empty() ? nullptr : fitText(text_, shown, px, r, false);
  Vec2 ctr = r.centre();
  float right = ctr.x;
  if (t) {
    Rect tr{std::round(ctr.x - t->width / 2.0f), std::round(ctr.y - t->height / 2.0f), float(t->width), float(t->height)};
    tr.y += inkShift(*t, tr.y, r);
    text_.draw(painter_, *t, tr.x, tr.y, tx.colour);
    drawnTexts_.push_back({o.id(), r, inkOf(*t, tr.x, tr.y)});
    right = tr.x + tr.w;
  }
  if (focused && std::fmod(caretPhase_, kCaretPeriod) < kCaretShown)
    painter_.rect({right + 2 * s, ctr.y - px * 0.5f, 2 * s, px * 1.0f}, tx.colour);
}

}  // namespace kovel
