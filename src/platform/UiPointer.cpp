/*
 * Follows each pointer from press to release and turns it into button presses, slider values and
 * typed text. A press records the widget under the pointer's id, moves feed the sliders held by
 * that id, and a release drops its holds before pressing anything. Widgets are kept as ids and
 * looked up again on use, so one that has since gone is skipped. Typed text waits in its own
 * buffer until commitEdit writes it to the field.
 */
#include "platform/UiPointer.h"

#include <algorithm>

#include "platform/TypedText.h"
#include "platform/World.h"

namespace kovel {

void popUtf8(std::string& s) {
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    // Continuation bytes look like 10xxxxxx: of the two bytes C3 A9, A9 goes and the loop runs on,
    // then C3 goes and ends it.
    if ((c & 0xC0) != 0x80) break;  // stop after the lead byte
  }
}

Rect UiPointer::sliderTrack(const Rect& box) {
  // A box 200 wide and 40 high has a knob of 36, so the track starts 18 in and is 164 wide.
  const float knob = std::min(box.h * 0.9f, 44.0f);
  return {box.x + knob / 2, box.y, box.w - knob, box.h};
}

void UiPointer::reset() {
  buttons_.clear();
  sliders_.clear();
  editId_ = 0;
  edit_.clear();
}

bool UiPointer::held(ObjectId button) const {
  return std::any_of(buttons_.begin(), buttons_.end(), [button](const Hold& h) { return h.id == button; });
}

bool UiPointer::down(World& world, const UiScreen& screen, long long id, Vec2 p) {
  Object* o = screen.hit(world, p);
  // Comes before the null check, so a click on nothing commits the edit too.
  if (editId_ && (!o || o->id() != editId_)) commitEdit(world);
  if (!o) return false;
  // Pressable or not, a button holds the pointer: a locked tile answers its release.
  if (o->get<Button>()) buttons_.push_back({id, o->id()});
  if (o->get<Slider>()) {
    sliders_.push_back({id, o->id()});
    // Sets the value at the pressed spot without waiting for a drag; the hold must be recorded
    // first, as move looks only at held sliders.
    move(world, screen, id, p);
  }
  if (auto* t = o->get<Text>(); t && t->editable) beginEdit(world, o->id());
  return true;
}

void UiPointer::beginEdit(World& world, ObjectId field) {
  if (editId_ == field) return;
  if (editId_) commitEdit(world);
  Object* o = world.objectById(field);
  auto* t = o ? o->get<Text>() : nullptr;
  if (!t || !t->editable) return;
  editId_ = field;
  edit_ = t->text();
}

void UiPointer::move(World& world, const UiScreen& screen, long long id, Vec2 p) {
  for (auto& h : sliders_) {
    if (h.pointer != id) continue;
    Object* o = world.objectById(h.id);
    Slider* s = o ? o->get<Slider>() : nullptr;
    const UiScreen::Box* box = screen.boxOf(h.id);
    if (!s || !box || !o->shown()) continue;
    float v = sliderValueAt(sliderTrack(box->rect), p.x, s->minimum(), s->maximum());
    if (v != s->value()) s->setValue(v);
  }
}

void UiPointer::up(World& world, const UiScreen& screen, long long id, Vec2 p) {
  // Gathered first and pressed later, so no iterator into buttons_ is in use while a button's
  // binding runs.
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
    // Released elsewhere, or over something that now covers it: no press.
    Object* o = world.objectById(bid);
    if (!o || screen.hit(world, p) != o) continue;
    if (auto* b = o->get<Button>()) b->press();
  }
}

void UiPointer::textInput(const std::string& utf8) {
  // The game's one text field is the player's name: typing stops at what its box shows.
  if (editId_) edit_ = capCharacters(edit_ + utf8, kNameCharacters);
}

void UiPointer::backspace() {
  if (editId_) popUtf8(edit_);
}

void UiPointer::commitEdit(World& world) {
  if (!editId_) return;
  ObjectId id = editId_;
  // The edit has already ended when setText runs; if the field is gone, the typed text is dropped.
  editId_ = 0;
  Object* o = world.objectById(id);
  if (auto* t = o ? o->get<Text>() : nullptr; t && t->text() != edit_) t->setText(edit_);
  edit_.clear();
}

void UiPointer::cancelEdit() {
  editId_ = 0;
  edit_.clear();
}

}  // namespace kovel
