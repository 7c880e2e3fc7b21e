/*
 * Gives SDL the player's gamepad mappings at start and takes new ones while the game runs. A new
 * mapping takes effect in SDL first and is written to disk after, so a false result means either
 * that SDL refused it or that it holds for this run only. With an empty path neither step touches
 * the disk.
 */
#include "engine/PadMappingFile.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/InputDevices.h"
#include "platform/Services.h"

namespace kovel {

PadMappingFile::PadMappingFile(std::string path, LogSink& log) : path_(std::move(path)), log_(log) {}

void PadMappingFile::load() {
  if (path_.empty()) return;
  std::ifstream probe(path_);
  if (!probe) return;  // none mapped yet
  if (SDL_GameControllerAddMappingsFromFile(path_.c_str()) < 0)
    log_.line(true, "gamepads: " + path_ + " cannot be read (" + SDL_GetError() + "); mapped pads must be mapped again");
}

std::string PadMappingFile::platform() const { return SDL_GetPlatform(); }

bool PadMappingFile::add(const std::string& line, std::string& error) {
  if (SDL_GameControllerAddMapping(line.c_str()) < 0) {
    error = std::string("gamepads: SDL refused the mapping (") + SDL_GetError() + ")";
    return false;
  }
  // Told only once SDL has taken the line, since the devices then open the pad it covers.
  if (devices_) devices_->mappingAdded();
  if (path_.empty()) return true;
  std::string old;
  if (std::ifstream in(path_); in) {
    std::ostringstream text;
    text << in.rdbuf();
    old = text.str();
  }
  // A whole new file put in place, so that a failed write never leaves half a file.
  const std::string temporary = path_ + ".new";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << withMappingLine(old, line);
    out.flush();
    // Buffered output may fail only when flushed, so the stream is tested after that; the old file
    // is still whole here.
    if (!out) {
      std::remove(temporary.c_str());
      error = "gamepads: " + path_ + " cannot be written; the pad is mapped until the game closes";
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
    std::remove(temporary.c_str());
    error = "gamepads: " + path_ + " cannot be written; the pad is mapped until the game closes";
    return false;
  }
  return true;
}

}  // namespace kovel
