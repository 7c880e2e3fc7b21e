/*
 * Edits the action bindings page by page and runs the gamepad mapper, both driven by update().
 * Choose() starts a capture, update() hands the next press to take(), which binds it, reports a
 * clash or keeps waiting, and endCapture() closes the capture. fill() redraws the rows from the
 * bindings, page_ and capturing_, so it has to follow a change to them. The mapper runs while
 * draft_ exists: askNext() prompts until the draft is finished, then finishMapping() passes the
 * result on.
 */
#include "frontend/ControlsPanel.h"

#include <algorithm>

#include "platform/Language.h"
#include "platform/Settings.h"
#include "platform/World.h"

namespace kovel {

namespace {

constexpr double kCaptureSeconds = 6;  // a wait with no press gives up, so a pad alone never sticks

struct PadName {
  std::string_view sdl, shown;
};
constexpr PadName kPadNames[] = {
    {"a", "A"}, {"b", "B"}, {"x", "X"}, {"y", "Y"}, {"back", "Back"}, {"guide", "Guide"}, {"start", "Start"},
    {"leftstick", "LS"}, {"rightstick", "RS"}, {"leftshoulder", "LB"}, {"rightshoulder", "RB"},
    {"dpup", "\u2191"}, {"dpdown", "\u2193"}, {"dpleft", "\u2190"}, {"dpright", "\u2192"},
    {"leftx", "L-stick \u2194"}, {"lefty", "L-stick \u2195"}, {"rightx", "R-stick \u2194"},
    {"righty", "R-stick \u2195"}, {"lefttrigger", "LT"}, {"righttrigger", "RT"},
};

}  // namespace

const char* ControlsPanel::actionLabel(std::string_view action) {
  const ActionInfo* a = findAction(action);
  return a ? a->label : "";
}

// A name missing from the table comes back unchanged, so an unlisted button still gets a label.
std::string ControlsPanel::padLabel(std::string_view sdlName) {
  for (const auto& p : kPadNames)
    if (p.sdl == sdlName) return std::string(p.shown);
  return std::string(sdlName);
}

std::string ControlsPanel::inputLabel(const InputName& input) const {
  // The arrow keys as arrows: their names would be taken for the words "Left" and "Right".
  static constexpr PadName kArrows[] = {{"Up", "\u2191"}, {"Down", "\u2193"}, {"Left", "\u2190"}, {"Right", "\u2192"}};
  if (input.kind == InputName::Key) {
    for (const auto& a : kArrows)
      if (a.sdl == input.name) return std::string(a.shown);
    return input.name;
  }
  // The stick pushed right is what the mapper asks for; in the list the axis is named whole.
  return fillIn(trp(world().settings(), "gamepad button", "Pad {}"), padLabel(input.name));
}

// Rounds up, so a last page that is only part full counts: 13 actions give (13 + 5) / 6 = 3 pages.
int ControlsPanel::pages() const {
  const int actions = static_cast<int>(actionTable().size());
  return (actions + kRows - 1) / kRows;
}

void ControlsPanel::Open() {
  page_ = 0;
  panel->show();
  note->setText("");
  fill();
}

void ControlsPanel::Close() {
  endCapture();
  panel->hide();
}

// The capture ends before page_ moves, since capturing_ counts cells on the current page. Adding
// pages() - 1 avoids a negative remainder: from page 0 of 3, (0 + 3 - 1) % 3 = 2, the last page.
void ControlsPanel::PreviousPage() {
  endCapture();
  page_ = (page_ + pages() - 1) % pages();
  note->setText("");
  fill();
}

void ControlsPanel::NextPage() {
  endCapture();
  page_ = (page_ + 1) % pages();
  note->setText("");
  fill();
}

void ControlsPanel::Reset() {
  endCapture();
  world().bindings().resetToDefaults(&world().settings());
  note->setText("");
  fill();
}

// Cells count row by row on the current page: with page_ 1, cell 13 lies in row 2, which is action
// 6 + 2 = 8. A cell off the grid or past the last action is ignored, and a capture already running
// goes on.
void ControlsPanel::Choose(int cell) {
  const int row = cell / kCells;
  const std::size_t action = static_cast<std::size_t>(page_ * kRows + row);
  if (cell < 0 || row >= kRows || action >= actionTable().size()) return;
  endCapture();
  capturing_ = cell;
  captureSince_ = world().realTime();
  Input& in = world().input();
  in.capturing = true;
  in.pressed.reset();  // the press that chose the cell is not the answer
  note->setText(tr(world().settings(), "Press a key or button..."));
  fill();
}

void ControlsPanel::endCapture() {
  // Without a capture this does nothing, so callers need not check first.
  if (capturing_ < 0) return;
  capturing_ = -1;
  world().input().capturing = false;
  fill();
}

// Needs capturing_ to name a cell, which update() checks before calling. The early returns leave
// the capture running, so an unsuitable press does not end the wait.
void ControlsPanel::take(const InputName& input) {
  const int cell = capturing_;
  const ActionInfo& action = actionTable()[static_cast<std::size_t>(page_ * kRows + cell / kCells)];
  // The stick's action waits for an axis, the others for a key or button.
  if ((action.name == "drive.steer") != (input.kind == InputName::Axis)) return;
  if (input.kind == InputName::Axis && !action.analog) return;
  Bindings& b = world().bindings();
  const auto& list = b.inputsOf(action.name);
  const std::size_t at = static_cast<std::size_t>(cell % kCells);
  // A copy made before bind() is called, and left empty for the "+" cell: with two inputs, cells 0
  // and 1 replace theirs while cell 2 adds one.
  std::optional<InputName> replacing;
  if (at < list.size()) replacing = list[at];
  Bindings::Result r = b.bind(action.name, input, replacing, &world().settings());
  if (!r.ok && r.clashWith.empty()) return;  // no input this action can take: still waiting
  Settings& s = world().settings();
  // A clash ends the capture too. The note stays up afterwards because endCapture() does not touch
  // it.
  note->setText(r.ok ? "" : fillIn(tr(s, "Already used by {}"), tr(s, actionLabel(r.clashWith))));
  endCapture();
}

void ControlsPanel::fill() {
  const Settings& s = world().settings();
  const auto& table = actionTable();
  for (int row = 0; row < kRows; ++row) {
    const std::size_t a = static_cast<std::size_t>(page_ * kRows + row);
    const bool present = a < table.size();
    Text& name = names[row];
    if (present) {
      name.object().show();
      name.setText(tr(s, actionLabel(table[a].name)));
    } else {
      name.object().hide();
    }
    const auto& inputs = present ? world().bindings().inputsOf(table[a].name) : std::vector<InputName>{};
    for (int c = 0; c < kCells; ++c) {
      Button& cell = cells[row * kCells + c];
      const std::size_t at = static_cast<std::size_t>(c);
      // One cell more than there are inputs: two inputs fill cells 0 and 1, cell 2 shows "+", and
      // 3 and 4 are hidden. Five inputs fill the row and leave no "+".
      const bool shown = present && at <= inputs.size();
      if (!shown) {
        cell.object().hide();
        continue;
      }
      cell.object().show();
      cell.selected = row * kCells + c == capturing_;
      cell.label = cell.selected ? "..." : at < inputs.size() ? inputLabel(inputs[at]) : "+";
    }
  }
  // No spaces: "2/3" stays one number run, read left to right in a right-to-left line too.
  page->setText(std::to_string(page_ + 1) + "/" + std::to_string(pages()));
}

void ControlsPanel::update() {
  Input& in = world().input();
  if (capturing_ >= 0) {
    // The panel can be hidden without Close(); the input must not be left in capturing mode then.
    // Escape is tested before take(), so it cannot be bound from here.
    if (!panel->shown()) endCapture();
    else if (in.pressed && in.pressed->kind == InputName::Key && in.pressed->name == "Escape") {
      note->setText("");
      endCapture();
    } else if (in.pressed) {
      take(*in.pressed);
    } else if (ticksToSeconds(world().realTime() - captureSince_) > kCaptureSeconds) {
      note->setText("");
      endCapture();
    }
  }
  if (mapButton->pressable() != in.unknownPad.has_value()) mapButton->setPressable(in.unknownPad.has_value());
  if (draft_) {
    // When another unknown pad has taken this one's place, this frame only cancels; the new pad is
    // offered on the next update.
    if (!in.unknownPad || in.unknownPad->guid != draft_->pad().guid) CancelMapping();  // unplugged
    else if (in.rawPad && draft_->answer(*in.rawPad)) askNext();
  } else if (in.unknownPad && in.unknownPad->guid != offered_) {
    // Remembered so that cancelling does not reopen the mapper on the next frame. The same pad can
    // still be mapped by calling MapPad() directly.
    offered_ = in.unknownPad->guid;
    MapPad();
  }
}

void ControlsPanel::MapPad() {
  Input& in = world().input();
  if (!in.unknownPad) return;
  // Ends a waiting binding, so that only the mapper asks for presses. The new draft replaces any
  // in progress, starting the questions over.
  endCapture();
  draft_ = std::make_unique<PadMappingDraft>(*in.unknownPad);
  mapper->show();
  mapperName->setText(in.unknownPad->name);
  askNext();
}

void ControlsPanel::SkipPadButton() {
  if (!draft_) return;
  draft_->skip();
  askNext();
}

void ControlsPanel::CancelMapping() {
  draft_.reset();
  mapper->hide();
}

void ControlsPanel::askNext() {
  // finishMapping() destroys draft_, so askNext() must return without using it again.
  if (draft_->finished()) {
    finishMapping();
    return;
  }
  mapperPrompt->setText(fillIn(tr(world().settings(), "Press {}"), padLabel(draft_->asking())));
}

void ControlsPanel::finishMapping() {
  // Taken before the draft is destroyed. If the draft yields no line, the mapper closes and
  // nothing is added.
  std::optional<std::string> line = draft_->line(world().padMappings() ? world().padMappings()->platform() : "");
  draft_.reset();
  mapper->hide();
  if (!line) return;
  std::string error;
  if (!world().padMappings()) world().error("gamepads: no gamepad service to take the mapping");
  else if (!world().padMappings()->add(*line, error)) world().error(error);
}

}  // namespace kovel
