#include "platform/SceneFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/SceneLoader.h"

namespace kovel {

namespace {

using json = nlohmann::json;

// Reads a scene file only as far as its top-level "scene" key (the first key by custom), so
// that listing a folder does not parse every scene whole.
class SceneKey : public nlohmann::json_sax<json> {
 public:
  std::string name;
  bool found = false;

  bool key(string_t& k) override {
    atScene_ = depth_ == 1 && k == "scene";
    return true;
  }
  bool string(string_t& v) override {
    if (atScene_) return name = v, found = true, false;
    return true;
  }
  bool start_object(std::size_t) override { return ++depth_, atScene_ = false, true; }
  bool end_object() override { return --depth_, true; }
  bool start_array(std::size_t) override { return ++depth_, atScene_ = false, true; }
  bool end_array() override { return --depth_, true; }
  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool value() { return atScene_ = false, true; }
  int depth_ = 0;
  bool atScene_ = false;
};

}  // namespace

std::vector<SceneFile> sceneFilesIn(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<SceneFile> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".json" || !it->is_regular_file(ec)) continue;
    SceneFile f{it->path().filename().string(), it->path().stem().string()};
    std::ifstream in(it->path(), std::ios::binary);
    SceneKey key;
    json::sax_parse(in, &key);
    if (key.found) f.scene = key.name;
    // The library opens a scene by the file its name maps to; a file under another name is not
    // one it can open.
    if (sceneFileName(f.scene) == f.file) out.push_back(std::move(f));
  }
  std::sort(out.begin(), out.end(), [](const SceneFile& a, const SceneFile& b) { return a.file < b.file; });
  return out;
}

bool findScene(const std::string& folder, const std::string& given, std::string& scene, std::string& error) {
  std::vector<SceneFile> files = sceneFilesIn(folder);
  // The scene's own name first; then its file's name, with or without ".json", or the scene's
  // name in other letter case (which maps to the same file).
  for (const SceneFile& f : files)
    if (f.scene == given) return scene = f.scene, true;
  for (const SceneFile& f : files)
    if (f.file == given || f.file == given + ".json" || f.file == sceneFileName(given)) return scene = f.scene, true;
  error = "there is no scene \"" + given + "\" in " + folder;
  if (files.empty()) {
    error += " (it holds no scene files; --scenes names the folder)";
    return false;
  }
  error += "; its scenes are";
  for (std::size_t i = 0; i < files.size(); ++i)
    error += (i ? ", " : " ") + files[i].file.substr(0, files[i].file.size() - 5) + " (\"" + files[i].scene + "\")";
  return false;
}

}  // namespace kovel
