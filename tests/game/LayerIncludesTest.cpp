// The layers as docs/architecture.md draws them, read from the sources' own includes: each layer
// includes only the layers under it, and engine/ (the backends) reaches nothing above platform/
// and store/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace kovel {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(KOVEL_SOURCE_DIR) / "src";

// The project's includes of one file ("driving/Autopilot.h"...).
std::vector<std::string> includesOf(const fs::path& file) {
  static const std::regex line(R"(^\s*#\s*include\s*"([a-z]+/[^"]+)\")");
  std::vector<std::string> out;
  std::ifstream in(file);
  std::string text;
  std::smatch m;
  while (std::getline(in, text))
    if (std::regex_search(text, m, line)) out.push_back(m[1]);
  return out;
}

std::string layerOf(const std::string& include) { return include.substr(0, include.find('/')); }

std::vector<fs::path> filesOf(const std::string& layer) {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(kSource / layer))
    if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp")) out.push_back(e.path());
  return out;
}

TEST(LayerIncludes, EachLayerIncludesOnlyTheLayersUnderIt) {
  const std::map<std::string, std::set<std::string>> allowed = {
      {"platform", {"platform"}},
      {"store", {"platform", "store"}},
      {"driving", {"platform", "driving"}},
      {"frontend", {"platform", "driving", "frontend"}},
      {"game", {"platform", "store", "driving", "frontend", "game"}},
      {"engine", {"platform", "store", "engine"}},
      {"runner", {"platform", "store", "driving", "frontend", "game", "runner"}},
      {"app", {"platform", "store", "driving", "frontend", "game", "engine", "runner", "app"}},
  };
  for (const auto& [layer, may] : allowed)
    for (const fs::path& file : filesOf(layer))
      for (const std::string& inc : includesOf(file))
        EXPECT_TRUE(may.count(layerOf(inc))) << fs::relative(file, kSource).string() << " includes " << inc;
}

TEST(LayerIncludes, TheWindowIsTheApplicationsAndDrivesTheSession) {
  // The backends know nothing of the session: the window that joins them to it is app/'s.
  bool drives = false;
  for (const std::string& inc : includesOf(kSource / "app" / "Game.cpp")) drives |= inc == "game/GameSession.h";
  EXPECT_TRUE(drives) << "app/Game drives the session";
}

}  // namespace
}  // namespace kovel
