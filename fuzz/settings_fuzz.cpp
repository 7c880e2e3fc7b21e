// Fuzzes opening the settings store on arbitrary file contents: the store reads the file, moves
// it aside or leaves it alone, and starts on defaults; it never crashes and never loses the file.
// An input whose first byte is even is written after SQLite's header, so that most inputs reach
// SQLite's reading rather than the store's refusal of a file that is no database.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "store/SqliteSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  static const fs::path dir = fs::temp_directory_path() / ("kovel-settings-fuzz-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path file = dir / "settings.db";
  {
    std::ofstream out(file, std::ios::binary);
    if (size > 0 && data[0] % 2 == 0) out.write("SQLite format 3", 16);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string problem;
  auto store = kovel::SqliteSettings::open(file.string(), problem);
  if (store) {
    (void)store->getInt("levels0");
    (void)store->getString("name", "Player Name");
    store->setInt("levels1", 1);
    if (store->getInt("levels1") != 1) __builtin_trap();
  }
  std::size_t files = 0;
  for (auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
  if (size > 0 && files == 0) __builtin_trap();  // the player's file must never vanish
  return 0;
}
