/*
 * Turns the JSON text of a scene into a tree of objects with their components, or into an error
 * line naming the file, object and field at fault. The text passes a size check, a nesting check,
 * the parser and, for left-hand traffic, a mirroring; then a Loader goes over it in two passes.
 * The first makes the objects and notes script fields, bindings and camera targets; the second
 * resolves those by path, so an object may refer to one further down the file. Faults travel as
 * LoadError exceptions up to buildSceneLines(). FolderSceneLibrary maps a scene name to its file
 * and checks the name inside.
 */
#include "platform/SceneLoader.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/Format.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/RoadSide.h"
#include "platform/SceneMirror.h"
#include "platform/ScriptType.h"
#include "platform/Sound.h"
#include "platform/Vehicle.h"
#include "platform/Widgets.h"

namespace kovel {

using json = nlohmann::json;

namespace {

// What went wrong and where. An empty object means the top level of the file; an empty field means
// the object as a whole, and the message then leaves the field out. Object "Car/Wheel" with field
// "scale" gives: object "Car/Wheel", field scale: parts must be above 0.
struct Fault {
  std::string object;  // path
  std::string field;
  std::string message;
};

// Thrown inside the loader only; turned into one line by buildScene.
struct LoadError {
  Fault f;
};

// Does not return, so the code after a failed check may rely on the condition: bind() uses its
// target without a further test. The throw unwinds load(), which destroys the half-built scene and
// the objects made so far.
[[noreturn]] void fail(const std::string& object, const std::string& field, const std::string& message) {
  throw LoadError{{object, field, message}};
}

// The words complete messages such as "must be a string, not a list". The default covers binary
// and discarded values, which parsing JSON text does not yield.
const char* typeOf(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "true/false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "something else";
  }
}

// Limits on what a file may hold. The game's own scenes stay far inside them; past them a value
// is a mistake (or hostile), and it is refused before it can overflow the stack or the renderer.
constexpr int kMaxJsonDepth = 64;     // lists and objects inside one another, anywhere in the file
// Roots are level 1. A level costs two JSON levels, the object and its "children" list, so an
// object on level n opens at JSON depth 2n + 1: level 24 is at 49, which leaves 15 of the 64 for
// what it holds. From 31 up, kMaxJsonDepth would refuse a file first, with a message that gives a
// byte and no object.
constexpr int kMaxObjectDepth = 24;   // objects inside objects through "children"
// What one scene may hold, so a file's memory is bounded however it is made: the game's largest
// scene is 1.2 MB of 4,400 objects.
constexpr std::size_t kMaxSceneBytes = 8u << 20;
// Counted over the whole scene, children included.
constexpr std::size_t kMaxObjects = 50000;
constexpr double kMaxNumber = 1e9;    // any number; keeps float conversions finite
constexpr double kMaxCoordinate = 1e5;  // metres from the parent: 100 km
constexpr double kMaxAngle = 720;     // degrees
constexpr double kMaxSize = 1e4;      // metres, a shape's or collider's side
// The largest part of one object's own scale; object() also refuses parts of 0 and below.
constexpr double kMaxScale = 1e3;

// The deepest nesting of lists and objects in a JSON text, scanned without parsing so a hostile
// file never reaches the parser's (or the tree's destructor's) recursion. Returns the byte at
// which `limit` is passed, or npos.
std::size_t tooDeepAt(const std::string& text, int limit) {
  // How many lists and objects are open at this point. The size check made before the call keeps
  // it well inside an int. A stray closer can take it below zero, but the parser stops at that
  // closer with a syntax error.
  int depth = 0;
  bool inString = false, escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Brackets inside strings are text and do not count. A backslash covers the one character
    // after it, so in "a\"[" the middle quote does not end the string and the bracket stays text.
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // With limit 2, "[[[" returns 2, the position of the third bracket, while "[[]]" is let
      // through.
      if (++depth > limit) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

// A path to a file in the assets folder: relative and never climbing out of it.
bool staysInAssets(const std::string& p) {
  // An empty path names no file and is let through as a value. The function judges the text alone
  // and does not look whether a file exists.
  if (p.empty()) return true;
  // A leading separator makes the path absolute, and a colon can mark a drive, as in "C:x", so it
  // is refused anywhere in the path.
  if (p.front() == '/' || p.front() == '\\' || p.find(':') != std::string::npos) return false;
  std::size_t start = 0;
  // Goes through the parts between separators of either kind. "a/../b" has the part ".." and is
  // refused; "a..b/c" has the parts "a..b" and "c" and passes. After a closing separator, as in
  // "a/", start equals the size and the last part is empty; compare() accepts that position but
  // throws for one beyond it, hence the bound.
  while (start <= p.size()) {
    std::size_t end = p.find_first_of("/\\", start);
    if (end == std::string::npos) end = p.size();
    if (p.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return p.find('\0') == std::string::npos;
}

// A script's "fields" object, kept for the second pass. The pointers are borrowed: object and
// script belong to the tree being built and keep their addresses while the unique_ptrs that own
// them are moved about.
struct PendingFields {
  Object* object;
  Script* script;
  const json* fields;  // in the parsed document, which outlives the load
};
// A button's or slider's binding, to be filled in once all objects exist. It lies inside a
// component on the heap, so handing that component over to its object later leaves the pointer
// good.
struct PendingBinding {
  Object* object;
  std::string field;
  Binding* binding;
  const json* value;  // the binding as the file writes it
};
// A target to check, not to link: the component keeps the path as a string, and load() makes sure
// that an object is there.
struct PendingCarCamera {
  Object* object;
  std::string target;
};

// One Loader serves one load(): the object count and the pending lists grow as objects are made
// and are not reset. The pending entries point into the document, so it must stay unchanged until
// load() returns.
class Loader {
 public:
  Loader(World& w, const ScriptRegistry& r) : world_(w), registry_(r) {}

  std::unique_ptr<Scene> load(const json& doc, const std::string& file) {
    auto scene = std::make_unique<Scene>();
    scene->file = file;
    if (!doc.is_object()) fail("", "", "the file must hold one JSON object");
    // Keys are checked before values are read, so a mistyped key is reported instead of quietly
    // leaving a default in place. "about" is accepted and not read.
    checkKeys(doc, "", {"scene", "environment", "objects", "about"});
    if (doc.contains("scene")) scene->name = str(doc["scene"], "", "scene");
    if (doc.contains("environment")) environment(doc["environment"], scene->environment);
    // A scene without "objects" is allowed and has no roots.
    auto objs = doc.find("objects");
    if (objs != doc.end()) {
      if (!objs->is_array()) fail("", "objects", std::string("must be a list, not ") + typeOf(*objs));
      std::set<std::string> names;
      for (auto& o : *objs) {
        auto obj = object(o, "", 1);
        // Root names must differ, as the names of siblings must in object(). Together the two
        // checks make a path stand for one object of the scene, which the second pass relies on.
        if (!names.insert(obj->name()).second) fail(obj->path(), "name", "two objects have this path");
        scene->roots.push_back(std::move(obj));
      }
    }
    // findInScene() reads scene_->roots, so it can be used from here on, when the roots are
    // complete. The three lists have waited until now because a reference may lead to an object
    // that comes later in the file.
    scene_ = scene.get();
    for (auto& p : fields_) assignFields(p);
    for (auto& b : bindings_) bind(b);
    // An empty target passes. Any other path must lead to an object of this scene or, failing
    // that, of the world.
    for (auto& c : carCameras_)
      if (!c.target.empty() && !findInScene(c.target) && !world_.find(c.target))
        fail(c.object->path(), "carCamera.target", "no object at \"" + c.target + "\"");
    return scene;
  }

 private:
  // ---- values ----
  static void checkKeys(const json& j, const std::string& where, std::initializer_list<const char*> allowed,
                        const std::string& prefix = "") {
    // The JSON library's default object keeps its keys sorted, so of several unknown keys the
    // first in that order is reported. The prefix completes the name for a nested part: "button."
    // and "lable" give "button.lable".
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (const char* a : allowed) ok |= it.key() == a;
      if (!ok) fail(where, prefix + it.key(), "unknown key (a typing mistake?)");
    }
  }
  // Whole numbers are taken too, so 3 is read as 3.0. The bound of 1e9 either way holds for every
  // caller, including those that set no range of their own.
  static double num(const json& j, const std::string& where, const std::string& field) {
    if (!j.is_number()) fail(where, field, std::string("must be a number, not ") + typeOf(j));
    double v = j.get<double>();
    if (!std::isfinite(v) || std::abs(v) > kMaxNumber) fail(where, field, "is out of range");
    return v;
  }
  // A number from lo to hi.
  static double num(const json& j, const std::string& where, const std::string& field, double lo, double hi) {
    // Both ends of the range are allowed. A caller that needs "above 0" has to test for it
    // afterwards, as camera() does for the near plane.
    double v = num(j, where, field);
    if (v < lo || v > hi) fail(where, field, "must be from " + fmt(lo) + " to " + fmt(hi));
    return v;
  }
  // A stream keeps limits short: 720 prints as "720" and 1e9 as "1e+09", where
  // std::to_string(720.0) would give "720.000000".
  static std::string fmt(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }
  static long long integer(const json& j, const std::string& where, const std::string& field) {
    // A number written with a fraction or an exponent is a float to the parser, so 3.0 is refused
    // here.
    if (!j.is_number_integer()) fail(where, field, std::string("must be an integer, not ") + typeOf(j));
    // The parser holds non-negative integers unsigned, and they are compared unsigned: read as a
    // signed 64-bit value, 18446744073709551615 would become -1 and pass. What gets through lies
    // from -2147483648 to 2147483647, so callers may cast it to int.
    if (j.is_number_unsigned() ? j.get<unsigned long long>() > INT_MAX
                               : j.get<long long>() < INT_MIN || j.get<long long>() > INT_MAX)
      fail(where, field, "is out of range");
    return j.get<long long>();
  }
  static std::string asset(const json& j, const std::string& where, const std::string& field) {
    std::string p = str(j, where, field);
    if (!staysInAssets(p)) fail(where, field, "\"" + p + "\" must be a path inside the assets folder");
    return p;
  }
  static bool boolean(const json& j, const std::string& where, const std::string& field) {
    if (!j.is_boolean()) fail(where, field, std::string("must be true or false, not ") + typeOf(j));
    return j.get<bool>();
  }
  static std::string str(const json& j, const std::string& where, const std::string& field) {
    if (!j.is_string()) fail(where, field, std::string("must be a string, not ") + typeOf(j));
    return j.get<std::string>();
  }
  static std::vector<double> nums(const json& j, std::size_t n, const std::string& where, const std::string& field,
                                  std::size_t alt = 0) {
    // Takes n numbers, or alt of them where alt is not 0. With the length settled here, callers
    // may index the result up to n - 1 without a test.
    if (!j.is_array() || (j.size() != n && (alt == 0 || j.size() != alt)))
      fail(where, field, "must be a list of " + std::to_string(n) + " numbers");
    std::vector<double> v;
    for (auto& x : j) v.push_back(num(x, where, field));
    return v;
  }
  static Vec2 vec2(const json& j, const std::string& where, const std::string& field) {
    auto v = nums(j, 2, where, field);
    return {float(v[0]), float(v[1])};
  }
  static Vec3 vec3(const json& j, const std::string& where, const std::string& field) {
    auto v = nums(j, 3, where, field);
    return {float(v[0]), float(v[1]), float(v[2])};
  }
  // Each part from lo to hi.
  static Vec3 vec3(const json& j, const std::string& where, const std::string& field, double lo, double hi) {
    auto v = nums(j, 3, where, field);
    for (double x : v)
      if (x < lo || x > hi) fail(where, field, "parts must be from " + fmt(lo) + " to " + fmt(hi));
    return {float(v[0]), float(v[1]), float(v[2])};
  }
  static Vec3 position(const json& j, const std::string& where, const std::string& field) {
    return vec3(j, where, field, -kMaxCoordinate, kMaxCoordinate);
  }
  static Vec3 size(const json& j, const std::string& where, const std::string& field) {
    // A side may be 0 but not negative.
    return vec3(j, where, field, 0, kMaxSize);
  }
  static Colour colour(const json& j, const std::string& where, const std::string& field) {
    // Three parts or four: [1, 0, 0] is red with the fourth part set to 1, while [1, 0, 0, 0.5]
    // keeps its own.
    auto v = nums(j, 3, where, field, 4);
    for (double x : v)
      if (x < 0 || x > 1) fail(where, field, "colour parts run from 0 to 1");
    return {float(v[0]), float(v[1]), float(v[2]), v.size() == 4 ? float(v[3]) : 1.0f};
  }
  static Gradient gradient(const json& j, const std::string& where, const std::string& field) {
    // An empty list is refused, so a Gradient made here gets at least one key. The keys are handed
    // over in the order of the file.
    if (!j.is_array() || j.empty()) fail(where, field, "must be a list of {\"at\", \"colour\"} keys");
    std::vector<GradientKey> keys;
    for (auto& k : j) {
      if (!k.is_object() || !k.contains("at") || !k.contains("colour"))
        fail(where, field, "each key needs \"at\" (0 to 1) and \"colour\"");
      keys.push_back({float(num(k["at"], where, field + ".at")), colour(k["colour"], where, field + ".colour")});
    }
    return Gradient(std::move(keys));
  }

  static void environment(const json& j, Environment& e) {
    // Stands where messages otherwise give an object's path. Keys the file leaves out keep the
    // defaults that Environment sets in Scene.h.
    const std::string w = "(environment)";
    if (!j.is_object()) fail(w, "", "must be an object");
    checkKeys(j, w, {"sky", "ground", "fog", "fogStart", "fogEnd", "sun", "sunColour", "ambient"});
    if (j.contains("sky")) e.sky = colour(j["sky"], w, "sky");
    if (j.contains("ground")) e.ground = colour(j["ground"], w, "ground");
    if (j.contains("fog")) e.fog = colour(j["fog"], w, "fog");
    if (j.contains("fogStart")) e.fogStart = float(num(j["fogStart"], w, "fogStart", 0, kMaxNumber));
    if (j.contains("fogEnd")) e.fogEnd = float(num(j["fogEnd"], w, "fogEnd", 0, kMaxNumber));
    // Tested once both are read, on the values that will be used: a file that gives only
    // "fogStart": 400 fails against the default fogEnd of 300. Equal values pass.
    if (e.fogStart > e.fogEnd) fail(w, "fogStart", "is past fogEnd");
    if (j.contains("sun")) e.sunDirection = vec3(j["sun"], w, "sun");
    if (j.contains("sunColour")) e.sunColour = colour(j["sunColour"], w, "sunColour");
    if (j.contains("ambient")) e.ambient = float(num(j["ambient"], w, "ambient"));
  }

  static void rect(const json& j, RectLayout& r, const std::string& where, const std::string& field) {
    // The widgets share this, and field is the prefix that tells them apart: "image.rect" makes a
    // fault read "image.rect.size". Keys left out keep what the layout already holds.
    if (!j.is_object()) fail(where, field, "must be an object");
    checkKeys(j, where, {"anchor", "pivot", "offset", "size"}, field + ".");
    if (j.contains("anchor")) r.anchor = vec2(j["anchor"], where, field + ".anchor");
    if (j.contains("pivot")) r.pivot = vec2(j["pivot"], where, field + ".pivot");
    if (j.contains("offset")) r.offset = vec2(j["offset"], where, field + ".offset");
    if (j.contains("size")) r.size = vec2(j["size"], where, field + ".size");
  }

  // The optional keys every widget may have: "pointer", and for a readout "keepClear".
  static void pointer(const json& j, Widget& w, const std::string& path, const std::string& field) {
    // Which widgets may have "keepClear" is settled by their own checkKeys() lists, which run
    // before this: image and text allow it, button and slider refuse it there.
    if (j.contains("keepClear")) w.keepClear = boolean(j["keepClear"], path, field + ".keepClear");
    if (!j.contains("pointer")) return;
    std::string m = str(j["pointer"], path, field + ".pointer");
    if (m == "stop") w.pointer = PointerFilter::Stop;
    else if (m == "pass") w.pointer = PointerFilter::Pass;
    else if (m == "ignore") w.pointer = PointerFilter::Ignore;
    else fail(path, field + ".pointer", "must be \"stop\", \"pass\" or \"ignore\"");
  }

  // ---- objects ----
  std::unique_ptr<Object> object(const json& j, const std::string& parentPath, int depth) {
    // Builds the object, then its components, then its children by calling itself. Faults found
    // before the name is known are reported under the parent, since this object has no path yet;
    // for a root that path is empty and reads as "(top level)".
    if (!j.is_object()) fail(parentPath, "children", "each object must be a JSON object");
    // Tested on entry, before anything is made, so the recursion ends one call past the limit at
    // the latest.
    if (depth > kMaxObjectDepth)
      fail(parentPath, "children", "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    // The count goes on across all lists of children: the 50,000th object is made and the next one
    // fails.
    if (++objects_ > kMaxObjects)
      fail(parentPath, "children", "the scene holds more than " + std::to_string(kMaxObjects) + " objects");
    if (!j.contains("name")) fail(parentPath, "name", "an object has no name");
    std::string name = str(j["name"], parentPath, "name");
    // Paths join names with '/', so a name holding one would read as two. The lambda takes
    // unsigned char because std::isspace is undefined for negative values other than EOF, which
    // bytes of non-ASCII letters become where char is signed.
    if (name.empty() || std::any_of(name.begin(), name.end(), [](unsigned char c) { return c == '/' || std::isspace(c); }))
      fail(parentPath, "name", "\"" + name + "\" must be non-empty, without '/' or spaces");
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // A new component needs its key in this list as well as its own line below, or files that use
    // it are refused. "note" is accepted and not read by the loader.
    checkKeys(j, path,
              {"name", "tag", "shown", "position", "rotation", "scale", "shape", "size", "material", "collider", "body",
               "sound", "camera", "canvas", "image", "text", "button", "slider", "animator", "car", "carCamera",
               "driveControls", "scripts", "children", "note"});
    auto o = std::make_unique<Object>(world_, name);
    if (j.contains("tag")) o->setTag(str(j["tag"], path, "tag"));
    if (j.contains("shown")) o->setInitiallyShown(boolean(j["shown"], path, "shown"));
    Vec3 pos = j.contains("position") ? position(j["position"], path, "position") : Vec3(0);
    Vec3 rot = j.contains("rotation") ? vec3(j["rotation"], path, "rotation", -kMaxAngle, kMaxAngle) : Vec3(0);
    // Angles are in degrees. The product turns about z first, then x, then y; swapping factors
    // would change objects turned about more than one axis. With [0, 90, 0] the object's +z comes
    // to point along its parent's +x.
    Quat q = glm::angleAxis(glm::radians(rot.y), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(rot.x), Vec3(1, 0, 0)) *
             glm::angleAxis(glm::radians(rot.z), Vec3(0, 0, 1));
    o->setLocalPose(pos, q);
    if (j.contains("scale")) {
      Vec3 s = vec3(j["scale"], path, "scale", -kMaxScale, kMaxScale);
      // The range just read runs through 0 and the negatives. A part of 0 would flatten the object
      // and a negative one would mirror it, so both stop here: [1, 0, 1] fails, [0.5, 2, 1]
      // passes.
      if (s.x <= 0 || s.y <= 0 || s.z <= 0) fail(path, "scale", "parts must be above 0");
      o->setLocalScale(s);
    }

    // "size" and "material" at this level belong to the shape and are read only along with it.
    if (j.contains("shape")) meshRenderer(j, *o, path);
    if (j.contains("collider")) collider(j["collider"], *o, path);
    if (j.contains("body")) body(j["body"], *o, path);
    if (j.contains("sound")) sound(j["sound"], *o, path);
    if (j.contains("camera")) camera(j["camera"], *o, path);
    if (j.contains("canvas")) canvas(j["canvas"], *o, path);
    if (j.contains("image")) image(j["image"], *o, path);
    if (j.contains("text")) text(j["text"], *o, path);
    if (j.contains("button")) button(j["button"], *o, path);
    if (j.contains("slider")) slider(j["slider"], *o, path);
    if (j.contains("animator")) animator(j["animator"], *o, path);
    if (j.contains("car")) car(j["car"], *o, path);
    if (j.contains("carCamera")) carCamera(j["carCamera"], *o, path);
    // The key being there is enough; its value is not read.
    if (j.contains("driveControls")) o->addComponent(std::make_unique<DriveControls>());
    if (j.contains("scripts")) scripts(j["scripts"], *o, path);

    if (j.contains("children")) {
      const json& kids = j["children"];
      if (!kids.is_array()) fail(path, "children", "must be a list");
      std::set<std::string> names;
      for (auto& k : kids) {
        auto child = object(k, path, depth + 1);
        // The child is not attached yet, so its path for the message is put together from this
        // object's path.
        if (!names.insert(child->name()).second) fail(path + "/" + child->name(), "name", "two objects have this path");
        o->addChild(std::move(child));
      }
    }
    return o;
  }

  void meshRenderer(const json& j, Object& o, const std::string& path) {
    auto m = std::make_unique<MeshRenderer>();
    // parseShapeKind() writes the shape into the renderer and tells whether it knew the name. The
    // names in the message are written out by hand, so a new shape has to be added there too.
    std::string kind = str(j["shape"], path, "shape");
    if (!parseShapeKind(kind, m->shape))
      fail(path, "shape", "unknown shape \"" + kind + "\" (box, cylinder, plane, sphere, road, road-corner, car, "
                          "sign-post, traffic-light, building, tree, marker)");
    if (j.contains("size")) m->size = size(j["size"], path, "size");
    if (j.contains("material")) {
      const json& mat = j["material"];
      if (!mat.is_object()) fail(path, "material", "must be an object");
      checkKeys(mat, path, {"colour", "texture", "textureScale", "unlit", "shadow"}, "material.");
      if (mat.contains("colour")) m->material.colour = colour(mat["colour"], path, "material.colour");
      if (mat.contains("texture")) m->material.texture = asset(mat["texture"], path, "material.texture");
      if (mat.contains("textureScale")) m->material.textureScale = vec2(mat["textureScale"], path, "material.textureScale");
      if (mat.contains("unlit")) m->material.unlit = boolean(mat["unlit"], path, "material.unlit");
      // Written under "material" in the file, but kept by the renderer and not by its material.
      if (mat.contains("shadow")) m->castsShadow = boolean(mat["shadow"], path, "material.shadow");
    }
    o.addComponent(std::move(m));
  }

  void collider(const json& j, Object& o, const std::string& path) {
    auto c = std::make_unique<BoxCollider>();
    if (!j.is_object()) fail(path, "collider", "must be an object");
    checkKeys(j, path, {"size", "centre", "trigger", "enabled"}, "collider.");
    if (j.contains("size")) c->size = size(j["size"], path, "collider.size");
    if (j.contains("centre")) c->centre = position(j["centre"], path, "collider.centre");
    if (j.contains("trigger")) c->trigger = boolean(j["trigger"], path, "collider.trigger");
    if (j.contains("enabled")) c->setInitialEnabled(boolean(j["enabled"], path, "collider.enabled"));
    o.addComponent(std::move(c));
  }

  void body(const json& j, Object& o, const std::string& path) {
    auto b = std::make_unique<Body>();
    if (!j.is_object()) fail(path, "body", "must be an object");
    checkKeys(j, path, {"mass", "kinematic", "drag"}, "body.");
    if (j.contains("mass")) b->mass = float(num(j["mass"], path, "body.mass", 0, 1e6));
    if (j.contains("kinematic")) b->kinematic = boolean(j["kinematic"], path, "body.kinematic");
    if (j.contains("drag")) b->setInitialDrag(float(num(j["drag"], path, "body.drag")));
    o.addComponent(std::move(b));
  }

  void sound(const json& j, Object& o, const std::string& path) {
    auto s = std::make_unique<Sound>();
    if (!j.is_object()) fail(path, "sound", "must be an object");
    checkKeys(j, path, {"clip", "volume", "loop", "playOnStart", "streamed", "kind"}, "sound.");
    if (j.contains("clip")) s->clip = asset(j["clip"], path, "sound.clip");
    if (j.contains("volume")) s->setInitialVolume(float(num(j["volume"], path, "sound.volume")));
    if (j.contains("loop")) s->loop = boolean(j["loop"], path, "sound.loop");
    if (j.contains("playOnStart")) s->playOnStart = boolean(j["playOnStart"], path, "sound.playOnStart");
    if (j.contains("streamed")) s->streamed = boolean(j["streamed"], path, "sound.streamed");
    // Left out, the component's own default for voice stands.
    if (j.contains("kind")) {
      const json& k = j["kind"];
      if (!k.is_string() || (k != "effect" && k != "voice")) fail(path, "sound.kind", "must be \"effect\" or \"voice\"");
      s->voice = k == "voice";
    }
    o.addComponent(std::move(s));
  }

  void camera(const json& j, Object& o, const std::string& path) {
    auto c = std::make_unique<Camera>();
    if (!j.is_object()) fail(path, "camera", "must be an object");
    checkKeys(j, path, {"fov", "near", "far", "priority"}, "camera.");
    if (j.contains("fov")) c->fovDegrees = float(num(j["fov"], path, "camera.fov", 1, 170));
    if (j.contains("near")) c->nearPlane = float(num(j["near"], path, "camera.near", 0, 1e4));
    if (j.contains("far")) c->farPlane = float(num(j["far"], path, "camera.far", 0, 1e6));
    // Both planes are tested after reading, so defaults take part: a file that sets only "far" is
    // held against the default near plane. The range for "near" includes 0, which is refused here.
    if (c->nearPlane <= 0) fail(path, "camera.near", "must be above 0");
    if (c->farPlane <= c->nearPlane) fail(path, "camera.far", "must be beyond camera.near");
    if (j.contains("priority")) c->priority = int(integer(j["priority"], path, "camera.priority"));
    o.addComponent(std::move(c));
  }

  void canvas(const json& j, Object& o, const std::string& path) {
    auto c = std::make_unique<Canvas>();
    if (!j.is_object()) fail(path, "canvas", "must be an object");
    checkKeys(j, path, {"mode", "order"}, "canvas.");
    if (j.contains("mode")) {
      std::string m = str(j["mode"], path, "canvas.mode");
      if (m == "overlay") c->setMode(Canvas::Mode::Overlay);
      else if (m == "camera") c->setMode(Canvas::Mode::Camera);
      else fail(path, "canvas.mode", "must be \"overlay\" or \"camera\"");
    }
    if (j.contains("order")) c->order = int(integer(j["order"], path, "canvas.order"));
    o.addComponent(std::move(c));
  }

  void image(const json& j, Object& o, const std::string& path) {
    auto c = std::make_unique<Image>();
    if (!j.is_object()) fail(path, "image", "must be an object");
    checkKeys(j, path, {"rect", "picture", "colour", "fill", "fillMode", "pointer", "keepClear"}, "image.");
    if (j.contains("rect")) rect(j["rect"], c->rect, path, "image.rect");
    pointer(j, *c, path, "image");
    if (j.contains("picture")) c->picture = asset(j["picture"], path, "image.picture");
    // Fill and colour are handed over in one call, so a value the file leaves out is made up here:
    // a fill of 1 and a default Colour.
    float fill = j.contains("fill") ? float(num(j["fill"], path, "image.fill")) : 1.0f;
    Colour col = j.contains("colour") ? colour(j["colour"], path, "image.colour") : Colour{};
    c->setInitial(fill, col);
    if (j.contains("fillMode")) {
      std::string m = str(j["fillMode"], path, "image.fillMode");
      if (m == "horizontal") c->fillMode = Image::FillMode::Horizontal;
      else if (m == "vertical") c->fillMode = Image::FillMode::Vertical;
      else if (m == "radial") c->fillMode = Image::FillMode::Radial;
      else fail(path, "image.fillMode", "must be \"horizontal\", \"vertical\" or \"radial\"");
    }
    o.addComponent(std::move(c));
  }

  void text(const json& j, Object& o, const std::string& path) {
    auto c = std::make_unique<Text>();
    if (!j.is_object()) fail(path, "text", "must be an object");
    checkKeys(j, path, {"rect", "text", "context", "size", "colour", "editable", "pointer", "keepClear"}, "text.");
    if (j.contains("rect")) rect(j["rect"], c->rect, path, "text.rect");
    pointer(j, *c, path, "text");
    if (j.contains("text")) c->setInitial(str(j["text"], path, "text.text"));
    if (j.contains("context")) c->context = str(j["context"], path, "text.context");
    if (j.contains("size")) c->fontSize = float(num(j["size"], path, "text.size", 1, 400));
    if (j.contains("colour")) c->colour = colour(j["colour"], path, "text.colour");
    if (j.contains("editable")) c->editable = boolean(j["editable"], path, "text.editable");
    o.addComponent(std::move(c));
  }

  void button(const json& j, Object& o, const std::string& path) {
    auto c = std::make_unique<Button>();
    if (!j.is_object()) fail(path, "button", "must be an object");
    checkKeys(j, path, {"rect", "label", "picture", "colour", "pressable", "selected", "cancel", "focus", "shortcut", "onPress", "onRefused", "pointer"}, "button.");
    if (j.contains("rect")) rect(j["rect"], c->rect, path, "button.rect");
    pointer(j, *c, path, "button");
    if (j.contains("label")) c->label = str(j["label"], path, "button.label");
    if (j.contains("picture")) c->picture = asset(j["picture"], path, "button.picture");
    if (j.contains("colour")) c->colour = colour(j["colour"], path, "button.colour");
    if (j.contains("pressable")) c->setInitial(boolean(j["pressable"], path, "button.pressable"));
    if (j.contains("selected")) c->selected = boolean(j["selected"], path, "button.selected");
    if (j.contains("cancel")) c->cancel = boolean(j["cancel"], path, "button.cancel");
    if (j.contains("focus")) c->arrowFocus = boolean(j["focus"], path, "button.focus");
    if (j.contains("shortcut")) c->shortcut = str(j["shortcut"], path, "button.shortcut");
    // The address is taken while c still owns the component; moving the unique_ptr into the object
    // afterwards does not move the component itself. What the binding says is not checked until
    // bind().
    if (j.contains("onPress")) bindings_.push_back({&o, "button.onPress", &c->onPress, &j["onPress"]});
    if (j.contains("onRefused")) bindings_.push_back({&o, "button.onRefused", &c->onRefused, &j["onRefused"]});
    o.addComponent(std::move(c));
  }

  void slider(const json& j, Object& o, const std::string& path) {
    auto c = std::make_unique<Slider>();
    if (!j.is_object()) fail(path, "slider", "must be an object");
    checkKeys(j, path, {"rect", "min", "max", "value", "onChange", "pointer"}, "slider.");
    if (j.contains("rect")) rect(j["rect"], c->rect, path, "slider.rect");
    pointer(j, *c, path, "slider");
    // A value left out starts at min, so {"min": 2, "max": 5} gives 2. The defaults take part in
    // the test below: {"min": 3} alone fails against the default max of 1. Equal ends pass.
    float mn = j.contains("min") ? float(num(j["min"], path, "slider.min")) : 0.0f;
    float mx = j.contains("max") ? float(num(j["max"], path, "slider.max")) : 1.0f;
    float v = j.contains("value") ? float(num(j["value"], path, "slider.value")) : mn;
    if (mx < mn) fail(path, "slider.max", "is below slider.min");
    c->setInitial(mn, mx, v);
    if (j.contains("onChange")) bindings_.push_back({&o, "slider.onChange", &c->onChange, &j["onChange"]});
    o.addComponent(std::move(c));
  }

  void animator(const json& j, Object& o, const std::string& path) {
    auto c = std::make_unique<Animator>();
    if (!j.is_object()) fail(path, "animator", "must be an object");
    checkKeys(j, path, {"motions"}, "animator.");
    if (j.contains("motions")) {
      const json& ms = j["motions"];
      if (!ms.is_object()) fail(path, "animator.motions", "must be an object of parameter name to motion");
      // Each key is the parameter name its motion is stored under, and it appears in faults, as in
      // "animator.motions.open.seconds". Parts a motion leaves out keep the defaults of
      // Animator::Motion.
      for (auto it = ms.begin(); it != ms.end(); ++it) {
        std::string f = "animator.motions." + it.key();
        if (!it->is_object()) fail(path, f, "must be an object");
        checkKeys(*it, path, {"moveTo", "turnTo", "seconds"}, f + ".");
        Animator::Motion m;
        if (it->contains("moveTo")) m.moveTo = position((*it)["moveTo"], path, f + ".moveTo");
        if (it->contains("turnTo")) m.turnToDegrees = vec3((*it)["turnTo"], path, f + ".turnTo", -kMaxAngle, kMaxAngle);
        if (it->contains("seconds")) m.seconds = float(num((*it)["seconds"], path, f + ".seconds"));
        c->motions[it.key()] = m;
      }
    }
    o.addComponent(std::move(c));
  }

  void car(const json& j, Object& o, const std::string& path) {
    auto c = std::make_unique<CarController>();
    if (!j.is_object()) fail(path, "car", "must be an object");
    checkKeys(j, path, {"maxEngineVolume", "idleEngineVolume", "enginePower", "brakeForce", "maxSteer", "topSpeed", "engineClip"},
              "car.");
    // The two volumes go in with one call, so the 1 and 0.4 given here apply where the file leaves
    // one out. The other values keep CarController's own defaults.
    float mx = j.contains("maxEngineVolume") ? float(num(j["maxEngineVolume"], path, "car.maxEngineVolume")) : 1.0f;
    float idle = j.contains("idleEngineVolume") ? float(num(j["idleEngineVolume"], path, "car.idleEngineVolume")) : 0.4f;
    c->setInitialVolumes(mx, idle);
    if (j.contains("enginePower")) c->enginePower = float(num(j["enginePower"], path, "car.enginePower"));
    if (j.contains("brakeForce")) c->brakeForce = float(num(j["brakeForce"], path, "car.brakeForce"));
    if (j.contains("maxSteer")) c->maxSteerDegrees = float(num(j["maxSteer"], path, "car.maxSteer"));
    if (j.contains("topSpeed")) c->topSpeed = float(num(j["topSpeed"], path, "car.topSpeed"));
    if (j.contains("engineClip")) c->engineClip = asset(j["engineClip"], path, "car.engineClip");
    o.addComponent(std::move(c));
  }

  void carCamera(const json& j, Object& o, const std::string& path) {
    auto c = std::make_unique<CarCamera>();
    if (!j.is_object()) fail(path, "carCamera", "must be an object");
    checkKeys(j, path, {"target", "distance", "height", "smoothing"}, "carCamera.");
    // The inner assignment puts the path into the component, and its result, the same string, goes
    // into the list that load() checks once all objects exist.
    if (j.contains("target")) carCameras_.push_back({&o, c->target = str(j["target"], path, "carCamera.target")});
    if (j.contains("distance")) c->distance = float(num(j["distance"], path, "carCamera.distance"));
    if (j.contains("height")) c->height = float(num(j["height"], path, "carCamera.height"));
    if (j.contains("smoothing")) c->smoothing = float(num(j["smoothing"], path, "carCamera.smoothing"));
    o.addComponent(std::move(c));
  }

  void scripts(const json& j, Object& o, const std::string& path) {
    if (!j.is_array()) fail(path, "scripts", "must be a list");
    for (auto& s : j) {
      if (!s.is_object() || !s.contains("type")) fail(path, "scripts", "each script needs a \"type\"");
      std::string type = str(s["type"], path, "scripts.type");
      checkKeys(s, path, {"type", "enabled", "fields"}, type + ".");
      // find() gives null for a type that is not registered, so a scene can use only scripts the
      // program has registered.
      const ScriptTypeBase* t = registry_.find(type);
      if (!t) fail(path, "scripts", "unknown script \"" + type + "\"");
      auto script = t->make();
      if (s.contains("enabled")) script->setInitiallyEnabled(boolean(s["enabled"], path, type + ".enabled"));
      // Taken before the move, which leaves script empty. The object owns the script from then on,
      // and the pending entry merely points to it.
      Script* raw = script.get();
      o.addComponent(std::move(script));
      auto fields = s.find("fields");
      if (fields == s.end()) continue;
      if (!fields->is_object()) fail(path, type + ".fields", "must be an object of field name to value");
      // The values are not converted yet, since one may refer to an object that is still to be
      // made. The address is that of the element in the document, not of a copy.
      fields_.push_back({&o, raw, &*fields});
    }
  }

  // ---- second pass: references and bindings ----
  Object* resolve(const json& j, const std::string& where, const std::string& field) {
    // A JSON null is an empty reference and comes back as a null pointer. Script fields pass it on
    // to assign(); bind() refuses it. A path that leads nowhere throws instead.
    if (j.is_null()) return nullptr;
    std::string p = str(j, where, field);
    // This scene's objects come first, so a path found here hides the same path in the world.
    Object* o = findInScene(p);
    if (!o) o = world_.find(p);
    if (!o) fail(where, field, "no object at \"" + p + "\"");
    return o;
  }

  Object* findInScene(const std::string& path) { return findByPath(scene_->roots, path); }

  void assignFields(PendingFields& p) {
    const std::string where = p.object->path();
    const ScriptTypeBase& t = *p.script->type();
    for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
      std::string label = t.name() + "." + it.key();
      // The field's kind, not the JSON value, decides how the value is read: an Int field refuses
      // 2.0, while a Float field takes 2.
      const FieldDesc* d = t.field(it.key());
      if (!d) fail(where, label, "unknown field of " + t.name());
      const json& v = *it;
      // Made anew for each field, so nothing is carried over from the one before. The switch fills
      // the member that belongs to the field's kind, and assign() gets the whole.
      FieldValue fv;
      switch (d->kind) {
        case FieldKind::Int: fv.i = integer(v, where, label); break;
        case FieldKind::Float: fv.f = num(v, where, label); break;
        case FieldKind::Bool: fv.b = boolean(v, where, label); break;
        case FieldKind::String: fv.s = str(v, where, label); break;
        case FieldKind::Vec2: fv.v = nums(v, 2, where, label); break;
        case FieldKind::Vec3: fv.v = nums(v, 3, where, label); break;
        case FieldKind::Colour: fv.colour = colour(v, where, label); break;
        case FieldKind::Gradient: fv.gradient = gradient(v, where, label); break;
        case FieldKind::Ref: fv.object = resolve(v, where, label); break;
        case FieldKind::RefList:
          if (!v.is_array()) fail(where, label, std::string("must be a list of object paths, not ") + typeOf(v));
          // Each entry is resolved on its own and keeps its place, a null entry included. The
          // index goes into the label, so a bad third path is reported as "[2]" after the field's
          // name.
          for (std::size_t i = 0; i < v.size(); ++i)
            fv.objects.push_back(resolve(v[i], where, label + "[" + std::to_string(i) + "]"));
          break;
      }
      // An empty string means success. Any other answer is the rest of a sentence, so the text of
      // a new problem has to read on from "the object referred to".
      std::string problem = d->assign(*p.script, fv);
      if (!problem.empty()) fail(where, label, "the object referred to " + problem);
    }
  }

  void bind(PendingBinding& b) {
    const std::string where = b.object->path();
    const json& j = *b.value;
    if (!j.is_object() || !j.contains("target") || !j.contains("call"))
      fail(where, b.field, "a binding needs \"target\" (object path) and \"call\" (\"Script.operation\")");
    checkKeys(j, where, {"target", "call", "arg"}, b.field + ".");
    Object* target = resolve(j["target"], where, b.field + ".target");
    // resolve() throws for an unknown path, so null here means that the file wrote null, and a
    // binding cannot do without a target.
    if (!target) fail(where, b.field + ".target", "must name an object");
    std::string call = str(j["call"], where, b.field + ".call");
    // Split at the first dot: "Door.open" gives the script "Door" and the operation "open".
    // Further dots stay in the operation's name.
    std::size_t dot = call.find('.');
    if (dot == std::string::npos) fail(where, b.field + ".call", "must be \"Script.operation\"");
    std::string scriptName = call.substr(0, dot), opName = call.substr(dot + 1);
    // The loop has no break, so where the target has several scripts of this type, the last one
    // getAll() lists is bound.
    Script* script = nullptr;
    for (auto* s : target->getAll<Script>())
      if (s->typeName() == scriptName) script = s;
    if (!script) fail(where, b.field + ".call", target->path() + " has no script " + scriptName);
    const OpDesc* op = script->type()->op(opName);
    if (!op) fail(where, b.field + ".call", "unknown operation " + call);
    OpArg arg;
    // The operation decides whether an argument must be there or must not; there is no default.
    // For an operation without one, even "arg": null is refused, because the key is present.
    bool has = j.contains("arg");
    switch (op->arg) {
      case ArgKind::None:
        if (has) fail(where, b.field + ".arg", call + " takes no argument");
        break;
      case ArgKind::Int:
        if (!has) fail(where, b.field + ".arg", call + " takes an integer argument");
        arg.i = integer(j["arg"], where, b.field + ".arg");
        break;
      case ArgKind::String:
        if (!has) fail(where, b.field + ".arg", call + " takes a string argument");
        arg.s = str(j["arg"], where, b.field + ".arg");
        break;
    }
    // Written after all the checks, so a throw above does not leave a binding half filled.
    b.binding->target = script;
    b.binding->op = op;
    b.binding->arg = arg;
  }

  World& world_;
  std::size_t objects_ = 0;  // made so far, for kMaxObjects
  const ScriptRegistry& registry_;
  Scene* scene_ = nullptr;
  // Filled in the first pass and worked off in the second, in this order.
  std::vector<PendingFields> fields_;
  std::vector<PendingBinding> bindings_;
  std::vector<PendingCarCamera> carCameras_;
};

}  // namespace

static std::unique_ptr<Scene> buildSceneLines(World& world, const ScriptRegistry& scripts, const std::string& file,
                                              const std::string& text, std::string& error, bool leftHandTraffic);

// Null means failure, with the reason in error. The file is not opened here: its name serves the
// messages and is kept in the scene.
std::unique_ptr<Scene> buildScene(World& world, const ScriptRegistry& scripts, const std::string& file,
                                  const std::string& text, std::string& error, bool leftHandTraffic) {
  auto scene = buildSceneLines(world, scripts, file, text, error, leftHandTraffic);
  error = escapeControls(error);  // keys and values from the file are echoed: keep it one printable line
  return scene;
}

static std::unique_ptr<Scene> buildSceneLines(World& world, const ScriptRegistry& scripts, const std::string& file,
                                              const std::string& text, std::string& error, bool leftHandTraffic) {
  // The size comes first because the steps after it cost time and memory in step with the text.
  // The nesting check has to come before json::parse(), which it shields from deep recursion.
  if (text.size() > kMaxSceneBytes) {
    // The shift turns bytes back into megabytes: 8,388,608 gives 8.
    error = file + ": object (top level): the file is " + std::to_string(text.size()) + " bytes, more than the " +
            std::to_string(kMaxSceneBytes >> 20) + " MB a scene may be";
    return nullptr;
  }
  if (std::size_t at = tooDeepAt(text, kMaxJsonDepth); at != std::string::npos) {
    error = file + ": object (top level): lists and objects nest deeper than " + std::to_string(kMaxJsonDepth) +
            " levels at byte " + std::to_string(at);
    return nullptr;
  }
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    // parse_error derives from json::exception, so its handler has to stand first; it carries the
    // byte position that the general one lacks.
    error = file + ": syntax error at byte " + std::to_string(e.byte) + ": " + e.what();
    return nullptr;
  } catch (const json::exception& e) {  // a number too large, say
    error = file + ": cannot be read: " + e.what();
    return nullptr;
  }
  try {
    // Mirroring changes the document, so it has to be finished before the Loader keeps pointers
    // into it. It gets a document that has passed the syntax alone; the Loader then checks the
    // mirrored values against its limits.
    if (leftHandTraffic) mirrorForLeftHandTraffic(doc);
    Loader loader(world, scripts);
    return loader.load(doc, file);
  } catch (const LoadError& e) {
    error = file + ": object " + (e.f.object.empty() ? "(top level)" : "\"" + e.f.object + "\"") +
            (e.f.field.empty() ? "" : ", field " + e.f.field) + ": " + e.f.message;
    return nullptr;
  } catch (const json::exception& e) {
    // Exceptions of the JSON library itself, thrown while mirroring or loading, become an error
    // line too instead of leaving buildScene().
    error = file + ": " + e.what();
    return nullptr;
  }
}

std::string sceneFileName(const std::string& sceneName) {
  // "Kovel gamePlay 1" gives "kovel-gameplay-1.json". Different names can share a file, which is
  // why build() compares the name inside. SceneFolder.cpp uses the same mapping to choose the
  // files it lists, so a change here also changes which scenes can be found.
  std::string f;
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF.
  for (char c : sceneName) f += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return f + ".json";
}

std::unique_ptr<Scene> FolderSceneLibrary::build(World& world, const std::string& name, std::string& error) {
  std::string file = folder_ + "/" + sceneFileName(name);
  // Not read at all past the bound buildScene() sets: a huge file costs no memory.
  if (std::error_code ec; std::filesystem::file_size(file, ec) > kMaxSceneBytes && !ec) {
    // When the size cannot be read, file_size() returns the largest value and sets ec, so the
    // condition tests ec after the call. A missing file therefore skips this branch and gets the
    // "cannot read" message below.
    error = file + ": object (top level): the file is more than the " + std::to_string(kMaxSceneBytes >> 20) +
            " MB a scene may be";
    return nullptr;
  }
  // Binary mode hands the bytes over unchanged, so the byte positions in error messages match the
  // file.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot read the scene \"" + name + "\"";
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // hasSettings() is asked first, so settings() is not called on a world without them; such a
  // world gets right-hand traffic. The side is read anew at each build.
  const bool left = world.hasSettings() && drivesOnLeft(world.settings());
  auto scene = buildScene(world, scripts_, file, ss.str(), error, left);
  // A file with no "scene" key, or an empty one, takes the name it was asked for by and so passes
  // the next test.
  if (scene && scene->name.empty()) scene->name = name;
  // Compared exactly, letter case included: "kovel gameplay 1" opens the file of "Kovel gamePlay
  // 1" and fails here. The scene already built is destroyed on return.
  if (scene && scene->name != name) {
    error = file + ": object (top level), field scene: names \"" + scene->name + "\", expected \"" + name + "\"";
    return nullptr;
  }
  return scene;
}

}  // namespace kovel
