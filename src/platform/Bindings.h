#pragma once
// The one table from device inputs to the game's named actions. Every device speaks in inputs
// named as SDL names them, so that this table, the stored settings and the runner's scripts share
// one spelling without depending on SDL:
//   "key:Up", "key:W", "key:Space", "key:Return"  a key, by SDL's scancode name
//   "pad:a", "pad:start", "pad:dpup"              a gamepad button, by SDL's game-controller name
//   "axis:leftx", "axis:righttrigger"             a gamepad axis
// An action belongs to a context: menu actions work while a panel has the focus, drive actions
// while the car is driven, and the rest always. One input may serve a menu action and a drive
// action (the arrows both move the focus and steer); two actions whose contexts can both be
// active at once may not share an input, and binding one refuses with the action that holds it.
// The player's changes are stored per action ("controls.<action>": the inputs, space-separated);
// an action with no stored entry has its defaults.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovel {

class Settings;

enum class ActionContext { Menu, Drive, Always };

struct ActionInfo {
  std::string_view name;      // "ui.accept", "drive.throttle"...
  ActionContext context;
  std::string_view defaults;  // inputs, space-separated
  const char* label;          // what the Controls panel calls it, in English (translated where shown)
  bool analog = false;        // also takes an axis (throttle, reverse, steer)
};

// Every action, in the order the Controls panel lists them.
const std::vector<ActionInfo>& actionTable();
const ActionInfo* findAction(std::string_view name);

struct InputName {
  enum Kind { Key, Button, Axis };
  Kind kind = Key;
  std::string name;  // without the prefix: "Up", "a", "leftx"
  bool operator==(const InputName&) const = default;
};

// "key:Up" -> {Key, "Up"}; nullopt for anything else (no prefix, an empty name, a space).
std::optional<InputName> parseInput(std::string_view text);
std::string formatInput(const InputName& input);

class Bindings {
 public:
  Bindings();  // the defaults

  // Reads the stored changes; an entry that does not parse keeps the action's defaults and is
  // named in `problems` (one line each), so a damaged setting never leaves an action unbound.
  void load(const Settings& settings, std::vector<std::string>* problems = nullptr);

  // The actions `input` triggers, in table order, in any context.
  std::vector<std::string_view> actionsOf(const InputName& input) const;
  // The action of `context` (or an always-action) that `input` triggers, if any.
  std::optional<std::string_view> actionIn(const InputName& input, ActionContext context) const;
  const std::vector<InputName>& inputsOf(std::string_view action) const;
  bool triggers(const InputName& input, std::string_view action) const;

  struct Result {
    bool ok = true;
    std::string clashWith;  // the action that holds the input, when refused
  };
  // Puts `input` in the place of `replacing` among the action's inputs (appends when `replacing`
  // is empty or not among them). Refused when an action whose context overlaps holds `input`
  // (named in clashWith), and for an input the action cannot take or the store cannot keep.
  // Stored at once when `store` is given.
  Result bind(std::string_view action, const InputName& input, const std::optional<InputName>& replacing,
              Settings* store);
  // Removes one input from an action (and stores it).
  void unbind(std::string_view action, const InputName& input, Settings* store);
  // Back to the defaults, forgetting what is stored.
  void resetToDefaults(Settings* store);

  static std::string settingKey(std::string_view action);

 private:
  void save(std::string_view action, Settings* store) const;
  std::vector<std::vector<InputName>> inputs_;  // parallel to actionTable()
};

// Whether two contexts can be active at once (so their actions may not share an input).
bool contextsOverlap(ActionContext a, ActionContext b);

}  // namespace kovel
