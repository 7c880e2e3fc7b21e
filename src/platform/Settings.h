#pragma once
// Stored settings: integers, floats and strings by key, with the reader's default.
// Reads come from an in-memory cache; subclasses make writes durable.
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace kovel {

using SettingValue = std::variant<long long, double, std::string>;

class Settings {
 public:
  virtual ~Settings() = default;

  int getInt(const std::string& key, int fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0.0f) const;
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  bool has(const std::string& key) const { return values_.count(key) != 0; }
  void remove(const std::string& key);

  void setInt(const std::string& key, int value) { write(key, static_cast<long long>(value)); }
  void setFloat(const std::string& key, float value) { write(key, static_cast<double>(value)); }
  void setString(const std::string& key, const std::string& value) { write(key, value); }

  // Told of every write after it is stored (the trace uses it); a write that was not stored is not told.
  void setObserver(std::function<void(const std::string&, const SettingValue&)> f) { observer_ = std::move(f); }
  // Told when a write could not be made durable (the value still holds for this run).
  void setErrorReporter(std::function<void(const std::string&)> f) { reportError_ = std::move(f); }
  const std::map<std::string, SettingValue>& values() const { return values_; }
  // Once a frame, on the game's thread: a store that writes in the background tells here what
  // landed (to the observer) and what it has to say (to the error reporter).
  virtual void poll() {}

 protected:
  // What became of a write: stored, or not stored and why. An empty reason means the store has
  // already said that nothing is kept (a read-only store), so the write passes without a line.
  struct Persisted {
    bool stored = true;
    std::string error;
  };
  // Durable backends store the value before it counts as written.
  virtual Persisted persist(const std::string& /*key*/, const SettingValue* /*value or null to remove*/) { return {}; }
  // For backends that load what is on disk into the cache.
  void preload(const std::string& key, SettingValue v) { values_[key] = std::move(v); }
  // For backends that store later: a write that has landed, and a line to say.
  void tellStored(const std::string& key, const SettingValue& v) {
    if (observer_) observer_(key, v);
  }
  // False when no one is told (the world that reported has gone).
  bool tellError(const std::string& line) {
    if (reportError_) reportError_(line);
    return static_cast<bool>(reportError_);
  }

 private:
  void write(const std::string& key, SettingValue v);
  std::map<std::string, SettingValue> values_;
  std::function<void(const std::string&, const SettingValue&)> observer_;
  std::function<void(const std::string&)> reportError_;
};

// Kept in memory only: tests and `--settings :memory:`.
class MemorySettings : public Settings {};

std::string formatSetting(const SettingValue& v);

}  // namespace kovel
