#pragma once
// Mapping a gamepad SDL does not know: the player is asked for each of a known pad's buttons in
// turn and presses what stands there on theirs; the answers become one line of SDL's mapping
// format ("GUID,name,a:b0,b:b1,dpup:h0.1,leftx:a0,lefttrigger:a2,...,platform:Linux,"), which
// the game hands to SDL at once and keeps in the data folder's mapping file, read at start.
// Nothing here knows SDL: the window reports the unknown pad's raw presses as RawPadInput.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kovel {

// One raw element of a joystick moved past half its travel: a button, a hat direction or an axis.
struct RawPadInput {
  enum Kind { Button, Hat, Axis };
  Kind kind = Button;
  int index = 0;
  int value = 0;          // a hat's direction (1 up, 2 right, 4 down, 8 left); an axis's sign, +1 or -1
  bool restsAtEnd = false;  // an axis whose rest is one end of its travel (a trigger on many pads)
  bool operator==(const RawPadInput&) const = default;
};

// A joystick connected that is not a game controller.
struct UnknownPad {
  std::string guid;  // SDL's GUID string, 32 hex digits
  std::string name;
};

// The pad buttons and axes asked for, in order, by SDL's names ("a", "dpup", "leftx", ...).
const std::vector<std::string_view>& padMappingTargets();

// The mapping element `raw` gives for `target` ("b3", "h0.4", "+a2", "a0~"), or nullopt where
// `raw` cannot stand for it (a button for the stick: the stick waits for an axis).
std::optional<std::string> mappingElement(std::string_view target, const RawPadInput& raw);

// Answers gathered while the mapper asks; `answers` is parallel to padMappingTargets().
class PadMappingDraft {
 public:
  explicit PadMappingDraft(UnknownPad pad);
  const UnknownPad& pad() const { return pad_; }
  // The target now asked for, or empty once every one was answered or skipped.
  std::string_view asking() const;
  bool finished() const { return next_ >= padMappingTargets().size(); }
  // Takes `raw` for the target asked. An element already given to another target skips this one
  // (so a pad alone can pass over a button it lacks); one that cannot stand for it is ignored.
  // True when the question moved on.
  bool answer(const RawPadInput& raw);
  void skip();
  // The SDL mapping line for `platform` (SDL_GetPlatform()'s name); nullopt when nothing was
  // answered.
  std::optional<std::string> line(std::string_view platform) const;

 private:
  UnknownPad pad_;
  std::vector<std::optional<RawPadInput>> raws_;
  std::vector<std::string> elements_;
  std::size_t next_ = 0;
};

// The mapping file's text with `line` in place of any line for the same GUID (a pad mapped again
// replaces its old mapping); other lines and comments are kept as they were.
std::string withMappingLine(std::string_view fileText, std::string_view line);

// Where finished mappings go: SDL at once, and the mapping file. The window provides it.
class PadMappings {
 public:
  virtual ~PadMappings() = default;
  // False, with one line in `error`, when SDL refuses the line or the file cannot be written
  // (the mapping then holds for this run only when SDL took it).
  virtual bool add(const std::string& line, std::string& error) = 0;
  // The platform a mapping line is written for (SDL's name: "Linux", "Windows", ...).
  virtual std::string platform() const = 0;
};

}  // namespace kovel
