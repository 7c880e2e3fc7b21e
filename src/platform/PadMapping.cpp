/*
 * Turns a player's raw joystick presses into a mapping line and puts that line into the mapping
 * file's text. The draft walks the target list with one index shared by the raw answers, which
 * reveal a repeated press, and the finished elements, which line() joins. A skipped target leaves
 * its element empty and is left out of the line.
 */
#include "platform/PadMapping.h"

#include <algorithm>
#include <cctype>

namespace kovel {

namespace {

enum class TargetKind { Button, Stick, Trigger };

TargetKind kindOf(std::string_view target) {
  if (target == "leftx") return TargetKind::Stick;
  if (target == "lefttrigger" || target == "righttrigger") return TargetKind::Trigger;
  return TargetKind::Button;
}

std::string number(int n) { return std::to_string(n); }

// A comma would end the name's field early.
std::string cleanName(std::string_view name) {
  // A line break would split the entry in the file, so it becomes a space too. A name left with
  // nothing but spaces becomes "Gamepad".
  std::string out;
  for (char c : name) out += (c == ',' || c == '\n' || c == '\r') ? ' ' : c;
  if (out.find_first_not_of(' ') == std::string::npos) out = "Gamepad";
  return out;
}

bool isGuid(std::string_view guid) {
  // The cast matters: isxdigit is undefined for negative char values.
  return guid.size() == 32 && std::all_of(guid.begin(), guid.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Empty when there is no comma, so a blank line never matches a real GUID.
std::string_view guidOf(std::string_view line) {
  auto comma = line.find(',');
  return comma == std::string_view::npos ? std::string_view{} : line.substr(0, comma);
}

}  // namespace

const std::vector<std::string_view>& padMappingTargets() {
  // Face buttons first (A answers menus), then what menus and driving need, the stick and the
  // triggers last.
  static const std::vector<std::string_view> targets = {
      "a", "b", "x", "y", "back", "start", "leftshoulder", "rightshoulder",
      "dpup", "dpdown", "dpleft", "dpright", "leftx", "lefttrigger", "righttrigger"};
  return targets;
}

std::optional<std::string> mappingElement(std::string_view target, const RawPadInput& raw) {
  const TargetKind kind = kindOf(target);
  switch (raw.kind) {
    case RawPadInput::Button:
      if (kind == TargetKind::Stick) return std::nullopt;
      return "b" + number(raw.index);
    case RawPadInput::Hat:
      if (kind == TargetKind::Stick) return std::nullopt;
      return "h" + number(raw.index) + "." + number(raw.value);
    case RawPadInput::Axis: {
      const std::string axis = "a" + number(raw.index);
      // The stick pushed right: its axis as it runs, or turned round when it runs the other way.
      if (kind == TargetKind::Stick) return raw.value > 0 ? axis : axis + "~";
      // An axis resting at one end is a trigger over its whole travel; one resting in the middle
      // gives a button or trigger in the half it was pushed.
      if (raw.restsAtEnd) return kind == TargetKind::Trigger ? (raw.value > 0 ? axis : axis + "~")
                                                           : (raw.value > 0 ? "+" : "-") + axis;
      return (raw.value > 0 ? "+" : "-") + axis;
    }
  }
  return std::nullopt;
}

PadMappingDraft::PadMappingDraft(UnknownPad pad)
    : pad_(std::move(pad)), raws_(padMappingTargets().size()), elements_(padMappingTargets().size()) {}

std::string_view PadMappingDraft::asking() const { return finished() ? std::string_view{} : padMappingTargets()[next_]; }

bool PadMappingDraft::answer(const RawPadInput& raw) {
  if (finished()) return false;
  // Compared on all fields, so up and down on one hat are different answers. This comes before
  // mappingElement(), so a button used earlier skips the stick, while a new button is refused and
  // the question stays.
  if (std::find(raws_.begin(), raws_.end(), raw) != raws_.end()) {
    skip();
    return true;
  }
  auto element = mappingElement(asking(), raw);
  if (!element) return false;
  raws_[next_] = raw;
  elements_[next_] = *element;
  ++next_;
  return true;
}

void PadMappingDraft::skip() {
  if (!finished()) ++next_;
}

// With only "a" answered by button 0, the result is the GUID, the name, "a:b0" and the platform,
// each followed by a comma. A GUID that is not 32 hex digits gives nullopt.
std::optional<std::string> PadMappingDraft::line(std::string_view platform) const {
  if (!isGuid(pad_.guid)) return std::nullopt;
  std::string out = pad_.guid + "," + cleanName(pad_.name) + ",";
  bool any = false;
  const auto& targets = padMappingTargets();
  for (std::size_t i = 0; i < targets.size(); ++i) {
    if (elements_[i].empty()) continue;
    out += std::string(targets[i]) + ":" + elements_[i] + ",";
    any = true;
  }
  if (!any) return std::nullopt;
  out += "platform:" + std::string(platform) + ",";
  return out;
}

std::string withMappingLine(std::string_view fileText, std::string_view line) {
  const std::string_view guid = guidOf(line);
  std::string out;
  std::size_t i = 0;
  while (i < fileText.size()) {
    std::size_t end = fileText.find('\n', i);
    if (end == std::string_view::npos) end = fileText.size();
    std::string_view l = fileText.substr(i, end - i);
    // Taken off so that lines compare alike; kept lines are written back with '\n' alone.
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    const bool comment = !l.empty() && l.front() == '#';
    // Comments stay whatever they hold, and if the new line has no GUID nothing is replaced. GUIDs
    // are compared as text, so letter case counts.
    if (comment || guid.empty() || guidOf(l) != guid) {
      // Blank lines are kept; only a lone '\r' at the very end, with no newline after it, is
      // dropped.
      if (!l.empty() || end < fileText.size()) {
        out += l;
        out += '\n';
      }
    }
    i = end + 1;
  }
  // The new line always goes last, and since each kept line ends in '\n' it cannot run into the
  // one before.
  out += line;
  out += '\n';
  return out;
}

}  // namespace kovel
