/*
 * Connects named device inputs to the game's named actions and keeps the player's changes in the
 * settings. The action table is fixed, and each Bindings object holds one list of inputs per table
 * row, so an index found in the table also selects the list. Defaults and stored entries share one
 * text form, such as "key:Up pad:a", read and written by the same helpers. Construction fills in
 * the defaults, load lays stored entries over them, and later changes alter one list and save it
 * at once when a store is given.
 */
#include "platform/Bindings.h"

#include <algorithm>

#include "platform/Language.h"
#include "platform/Settings.h"

namespace kovel {

// Built on the first call and kept for the whole run, so pointers and name views into it stay
// valid. Row names are also the stored setting keys, so renaming one cuts it off from what players
// have saved. Defaults are not checked for clashes: a new row must not reuse an input of a row
// whose context overlaps. The trailing true is what lets bind accept an axis.
const std::vector<ActionInfo>& actionTable() {
  static const std::vector<ActionInfo> table = {
      {"ui.up", ActionContext::Menu, "key:Up pad:dpup", N_("Menus: up")},
      {"ui.down", ActionContext::Menu, "key:Down pad:dpdown", N_("Menus: down")},
      {"ui.left", ActionContext::Menu, "key:Left pad:dpleft", N_("Menus: left")},
      {"ui.right", ActionContext::Menu, "key:Right pad:dpright", N_("Menus: right")},
      {"ui.accept", ActionContext::Menu, "key:Return key:Keypad_Enter pad:a", N_("Menus: choose")},
      {"ui.back", ActionContext::Menu, "key:Escape key:Backspace pad:b pad:back pad:start", N_("Menus: back")},
      {"drive.throttle", ActionContext::Drive, "key:Up key:W axis:righttrigger", N_("Accelerate"), true},
      {"drive.reverse", ActionContext::Drive, "key:Down key:S axis:lefttrigger", N_("Reverse"), true},
      {"drive.steer-left", ActionContext::Drive, "key:Left key:A", N_("Steer left")},
      {"drive.steer-right", ActionContext::Drive, "key:Right key:D", N_("Steer right")},
      {"drive.steer", ActionContext::Drive, "axis:leftx", N_("Steer with the stick"), true},
      {"drive.brake", ActionContext::Drive, "key:Space pad:b pad:x", N_("Brake")},
      {"drive.handbrake", ActionContext::Drive, "pad:a", N_("Handbrake")},
      {"drive.indicate-left", ActionContext::Drive, "key:Q pad:leftshoulder", N_("Indicate left")},
      {"drive.indicate-right", ActionContext::Drive, "key:E pad:rightshoulder", N_("Indicate right")},
      {"pause", ActionContext::Drive, "key:Escape key:Backspace pad:start pad:back", N_("Pause")},
      {"back-to-road", ActionContext::Drive, "key:R pad:y", N_("Back to the road")},
      {"screenshot", ActionContext::Always, "key:F12", N_("Screenshot")},
      {"fullscreen", ActionContext::Always, "key:F11", N_("Full screen")},
  };
  return table;
}

const ActionInfo* findAction(std::string_view name) {
  for (const auto& a : actionTable())
    if (a.name == name) return &a;
  return nullptr;
}

namespace {

// Key names with a space ("Keypad Enter") are written with an underscore, so that a stored list
// and a script line split on spaces.
std::optional<InputName> parseOne(std::string_view text) {
  // Splits at the first colon. "key:" is refused for its empty name and "key:a:b" for the second
  // colon left in the name.
  auto colon = text.find(':');
  if (colon == std::string_view::npos || colon + 1 >= text.size()) return std::nullopt;
  std::string_view kind = text.substr(0, colon), name = text.substr(colon + 1);
  if (name.find_first_of(" \t\n:") != std::string_view::npos) return std::nullopt;
  InputName in;
  if (kind == "key") in.kind = InputName::Key;
  else if (kind == "pad") in.kind = InputName::Button;
  else if (kind == "axis") in.kind = InputName::Axis;
  else return std::nullopt;
  in.name = std::string(name);
  // "key:Keypad_Enter" becomes "Keypad Enter", the spelling SDL uses. A name with a real
  // underscore therefore cannot survive the round trip, and bind turns it away.
  std::replace(in.name.begin(), in.name.end(), '_', ' ');
  return in;
}

// One unreadable item refuses the whole list. Empty text is a valid empty list, not a failure,
// which is how an action with no inputs left is read back.
std::optional<std::vector<InputName>> parseList(std::string_view text) {
  std::vector<InputName> out;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    // An empty piece, from a leading or doubled space, is skipped rather than refused.
    if (end > i) {
      auto in = parseOne(text.substr(i, end - i));
      if (!in) return std::nullopt;
      if (std::find(out.begin(), out.end(), *in) == out.end()) out.push_back(*in);
    }
    i = end + 1;
  }
  return out;
}

// Returns the table size for an unknown name, so callers must test the index before using it.
size_t indexOf(std::string_view action) {
  const auto& t = actionTable();
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].name == action) return i;
  return t.size();
}

}  // namespace

std::optional<InputName> parseInput(std::string_view text) { return parseOne(text); }

// Inverse of parseOne for the names it can produce: the key "Keypad Enter" is written
// "key:Keypad_Enter".
std::string formatInput(const InputName& input) {
  std::string name = input.name;
  std::replace(name.begin(), name.end(), ' ', '_');
  const char* kind = input.kind == InputName::Key ? "key:" : input.kind == InputName::Button ? "pad:" : "axis:";
  return kind + name;
}

// Menu with Drive is the one pair that does not overlap.
bool contextsOverlap(ActionContext a, ActionContext b) {
  return a == b || a == ActionContext::Always || b == ActionContext::Always;
}

// Passing no store matters: with one, creating the object would erase the player's saved changes.
Bindings::Bindings() { resetToDefaults(nullptr); }

std::string Bindings::settingKey(std::string_view action) { return "controls." + std::string(action); }

// Replaces only the lists that have a stored entry and does not reset the others, so those hold
// the defaults only if the object is new or was just reset.
void Bindings::load(const Settings& settings, std::vector<std::string>* problems) {
  const auto& t = actionTable();
  for (size_t i = 0; i < t.size(); ++i) {
    std::string key = settingKey(t[i].name);
    if (!settings.has(key)) continue;
    auto list = parseList(settings.getString(key));
    if (!list) {
      if (problems) problems->push_back("controls: " + key + " does not read as inputs, its defaults kept");
      continue;
    }
    inputs_[i] = *list;
  }
}

std::vector<std::string_view> Bindings::actionsOf(const InputName& input) const {
  std::vector<std::string_view> out;
  const auto& t = actionTable();
  for (size_t i = 0; i < t.size(); ++i)
    if (std::find(inputs_[i].begin(), inputs_[i].end(), input) != inputs_[i].end()) out.push_back(t[i].name);
  return out;
}

// The first matching row wins. The Always rows stand last in the table, so an action of the asked
// context comes before them.
std::optional<std::string_view> Bindings::actionIn(const InputName& input, ActionContext context) const {
  const auto& t = actionTable();
  for (size_t i = 0; i < t.size(); ++i)
    if ((t[i].context == context || t[i].context == ActionContext::Always) &&
        std::find(inputs_[i].begin(), inputs_[i].end(), input) != inputs_[i].end())
      return t[i].name;
  return std::nullopt;
}

// An unknown action gets a shared empty list, so the reference is valid either way. For a known
// one it refers to the live list, which bind, unbind and a reset change under the caller.
const std::vector<InputName>& Bindings::inputsOf(std::string_view action) const {
  static const std::vector<InputName> none;
  size_t i = indexOf(action);
  return i < inputs_.size() ? inputs_[i] : none;
}

bool Bindings::triggers(const InputName& input, std::string_view action) const {
  const auto& in = inputsOf(action);
  return std::find(in.begin(), in.end(), input) != in.end();
}

// All refusals come before the first change, so a refused call leaves both the lists and the store
// as they were. clashWith is filled only for a clash and stays empty for the other refusals.
Bindings::Result Bindings::bind(std::string_view action, const InputName& input,
                                const std::optional<InputName>& replacing, Settings* store) {
  size_t i = indexOf(action);
  const auto& t = actionTable();
  if (i >= t.size()) return {false, ""};
  if (input.kind == InputName::Axis && !t[i].analog) return {false, ""};
  // A name the stored list could not read back ("Keypad :", an empty one) would cost the action
  // every stored change at the next start.
  if (parseOne(formatInput(input)) != input) return {false, ""};
  for (size_t j = 0; j < t.size(); ++j) {
    // Its own row is skipped because an input it already holds is dealt with below. Menu and Drive
    // rows do not clash, which is why "key:Up" can serve both ui.up and drive.throttle.
    if (j == i || !contextsOverlap(t[i].context, t[j].context)) continue;
    if (std::find(inputs_[j].begin(), inputs_[j].end(), input) != inputs_[j].end())
      return {false, std::string(t[j].name)};
  }
  auto& list = inputs_[i];
  // With Up and W in the list, Space replacing W gives Up and Space, Up replacing W leaves just
  // Up, and Space replacing nothing is appended.
  auto existing = std::find(list.begin(), list.end(), input);
  auto old = replacing ? std::find(list.begin(), list.end(), *replacing) : list.end();
  if (existing != list.end()) {
    // Already this action's: binding it in another's place just drops that one.
    if (old != list.end() && old != existing) list.erase(old);
  } else if (old != list.end()) {
    *old = input;
  } else {
    list.push_back(input);
  }
  // Has to follow the edit, since save reads the list back from the object.
  save(action, store);
  return {};
}

void Bindings::unbind(std::string_view action, const InputName& input, Settings* store) {
  size_t i = indexOf(action);
  if (i >= inputs_.size()) return;
  auto& list = inputs_[i];
  list.erase(std::remove(list.begin(), list.end(), input), list.end());
  save(action, store);
}

// Sizes the lists to the table, which the lookups by index rely on. Stored entries are removed
// rather than rewritten, so the player follows the defaults even if the table changes later.
void Bindings::resetToDefaults(Settings* store) {
  const auto& t = actionTable();
  inputs_.assign(t.size(), {});
  for (size_t i = 0; i < t.size(); ++i) {
    // A default that does not parse leaves its action with no inputs, without any message.
    inputs_[i] = parseList(t[i].defaults).value_or(std::vector<InputName>{});
    if (store && store->has(settingKey(t[i].name))) store->remove(settingKey(t[i].name));
  }
}

void Bindings::save(std::string_view action, Settings* store) const {
  if (!store) return;
  std::string text;
  for (const auto& in : inputsOf(action)) {
    if (!text.empty()) text += ' ';
    text += formatInput(in);
  }
  // An emptied list is stored as empty text and the entry is kept, because load takes a missing
  // entry to mean the defaults.
  store->setString(settingKey(action), text);
}

}  // namespace kovel
