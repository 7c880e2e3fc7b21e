#pragma once
// The mapping file: gamepads SDL does not know, mapped by the player, one SDL mapping line each
// (kept beside the settings, "gamepads.txt" in the data folder). Read at start before any pad
// is opened; a new mapping goes to SDL at once and replaces the file's line for that pad.
#include <string>

#include "platform/PadMapping.h"

namespace kovel {

class InputDevices;
class LogSink;

class PadMappingFile : public PadMappings {
 public:
  // `path` empty: mappings hold for this run only.
  PadMappingFile(std::string path, LogSink& log);
  // Hands the file's lines for this platform to SDL; one log line if the file cannot be read.
  void load();
  // The devices to tell when a mapping is added (they open the pad it covers).
  void setDevices(InputDevices* devices) { devices_ = devices; }
  bool add(const std::string& line, std::string& error) override;
  std::string platform() const override;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  LogSink& log_;
  InputDevices* devices_ = nullptr;
};

}  // namespace kovel
