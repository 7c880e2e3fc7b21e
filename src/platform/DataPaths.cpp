/*
 * Resolves the running executable through Linux's /proc and probes for data folders relative to
 * it. Failed lookups give an empty string or a fallback path, as the error_code overloads report
 * errors without throwing.
 */
#include "platform/DataPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kovel {

namespace fs = std::filesystem;

std::string programFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path().string();
}

std::string findAssets(const std::string& installedFromProgram) {
  // Taken as it stands, without the check for a scenes folder that the other candidates must pass.
  if (const char* env = std::getenv("KOVEL_ASSETS"); env && *env) return env;
  const fs::path here = programFolder();
  if (here.empty()) return {};
  std::error_code ec;
  for (const fs::path& p : {(here / installedFromProgram).lexically_normal(), here / "assets"})
    if (fs::is_directory(p / "scenes", ec)) return p.string();
  return {};
}

std::string findCatalogues(const std::string& assetsDir) {
  std::error_code ec;
  const fs::path here = programFolder();
  if (!here.empty() && fs::is_directory(here / "locale", ec)) return (here / "locale").string();
  return (fs::path(assetsDir) / "locale").string();
}

}  // namespace kovel
