#include "platform/SceneMirror.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

namespace kovel {

using json = nlohmann::json;

namespace {

// File names of pictures and sounds as they become on the left. Pairs swap both ways; a picture
// drawn for keeping right has a mirrored copy made by tools/make_images.py, a voice speaking a
// rule of keeping right one made by tools/make_sounds.sh.
constexpr std::pair<const char*, const char*> kSwapped[] = {
    {"sign_no_left.png", "sign_no_right.png"},
    {"sign_bend_left.png", "sign_bend_right.png"},
    {"voice_no_left_turn.wav", "voice_no_right_turn.wav"},
    {"voice_turn_left.wav", "voice_turn_right.wav"},
    {"voice_test_left.wav", "voice_test_right.wav"},
};
constexpr std::pair<const char*, const char*> kLeftHandCopy[] = {
    {"sign_roundabout.png", "sign_roundabout_left.png"}, {"sign_double_lane.png", "sign_double_lane_left.png"},
    {"level_1.png", "level_1_left.png"},                 {"level_5.png", "level_5_left.png"},
    {"level_6.png", "level_6_left.png"},                 {"level_8.png", "level_8_left.png"},
    // The roundabout's voice: give way to the right, the ring driven clockwise.
    {"voice_roundabout.wav", "voice_roundabout_left.wav"},
};

void swapFile(json& value) {
  if (!value.is_string()) return;
  const std::string& name = value.get_ref<const std::string&>();
  for (auto [a, b] : kSwapped) {
    if (name == a) return void(value = b);
    if (name == b) return void(value = a);
  }
  for (auto [right, left] : kLeftHandCopy)
    if (name == right) return void(value = left);
}

void swapWords(json& value) {
  if (value.is_string()) value = swapLeftAndRight(value.get<std::string>());
}

// The files and texts of an object's own components, on a canvas or not.
void swapNamed(json& o) {
  if (o.contains("material") && o["material"].is_object() && o["material"].contains("texture"))
    swapFile(o["material"]["texture"]);
  for (const char* kind : {"image", "button"})
    if (o.contains(kind) && o[kind].is_object() && o[kind].contains("picture")) swapFile(o[kind]["picture"]);
  if (o.contains("sound") && o["sound"].is_object() && o["sound"].contains("clip")) swapFile(o["sound"]["clip"]);
  // The texts that say where to drive; a button's label names what the button does, and keeps it.
  if (o.contains("text") && o["text"].is_object() && o["text"].contains("text")) swapWords(o["text"]["text"]);
  // A voice's caption writes what its clip, swapped above, says.
  if (o.contains("scripts") && o["scripts"].is_array())
    for (auto& script : o["scripts"])
      if (script.is_object() && script.contains("fields") && script["fields"].is_object() && script["fields"].contains("caption"))
        swapWords(script["fields"]["caption"]);
}

bool isNumbers(const json& v) {
  if (!v.is_array() || v.size() != 3) return false;
  for (auto& n : v)
    if (!n.is_number()) return false;
  return true;
}

// Conjugation by the mirror: place (x, y, z) -> (-x, y, z); a turn made of turns about y, x and z
// (in degrees) -> the same about x and the reverse about y and z. Applied to every level of the
// tree, it mirrors each object's place in the world.
void mirrorPose(json& o) {
  if (o.contains("position") && isNumbers(o["position"])) o["position"][0] = -o["position"][0].get<double>();
  const bool corner = o.contains("shape") && o["shape"] == "road-corner";
  if (!o.contains("rotation") && !corner) return;
  json& r = o["rotation"];
  if (r.is_null()) r = json::array({0, 0, 0});
  if (!isNumbers(r)) return;  // the loader reports it
  double yaw = -r[1].get<double>();
  // The quarter disc about the tile's (+X, -Z) corner, mirrored, is the one about (-X, -Z): the
  // same tile turned 90 degrees about y. Road pieces lie flat, so the turn adds to the yaw.
  if (corner) yaw += 90;
  yaw = std::fmod(yaw, 360.0);
  r[1] = yaw < 0 ? yaw + 360 : yaw;
  r[2] = -r[2].get<double>();
}

void mirrorObject(json& o, bool onCanvas) {
  if (!o.is_object()) return;
  onCanvas = onCanvas || o.contains("canvas");
  if (!onCanvas) mirrorPose(o);
  swapNamed(o);
  if (o.contains("children") && o["children"].is_array())
    for (auto& child : o["children"]) mirrorObject(child, onCanvas);
}

}  // namespace

std::string swapLeftAndRight(const std::string& text) {
  std::string out;
  std::size_t i = 0;
  auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  while (i < text.size()) {
    if (!isLetter(text[i])) {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && isLetter(text[end])) ++end;
    std::string word = text.substr(i, end - i);
    std::string lower;
    for (char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "left" || lower == "right") {
      std::string other = lower == "left" ? "right" : "left";
      const bool allCaps = word.size() > 1 && std::isupper(static_cast<unsigned char>(word[1]));
      for (std::size_t k = 0; k < other.size(); ++k)
        if (allCaps || (k == 0 && std::isupper(static_cast<unsigned char>(word[0]))))
          other[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(other[k])));
      word = other;
    }
    out += word;
    i = end;
  }
  return out;
}

void mirrorForLeftHandTraffic(json& doc) {
  if (!doc.is_object()) return;
  if (doc.contains("environment") && doc["environment"].is_object()) {
    json& env = doc["environment"];
    if (env.contains("sun") && isNumbers(env["sun"])) env["sun"][0] = -env["sun"][0].get<double>();
  }
  if (doc.contains("objects") && doc["objects"].is_array())
    for (auto& o : doc["objects"]) mirrorObject(o, false);
}

}  // namespace kovel
