/*
 * Reads settings from the cache by their exact stored type, and sends writes and removals through
 * persist() first. A value of another type is not converted: getInt() on a key set with setFloat()
 * returns the fallback.
 */
#include "platform/Settings.h"

#include "platform/Format.h"

namespace kovel {

int Settings::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<long long>(&it->second)) return static_cast<int>(*v);
  return fallback;
}

float Settings::getFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<double>(&it->second)) return static_cast<float>(*v);
  return fallback;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return fallback;
}

// persist() runs first because its result decides who is told. The cache takes the value either
// way, so a failed write still shows in later reads.
void Settings::write(const std::string& key, SettingValue v) {
  Persisted done = persist(key, &v);
  if (!done.error.empty() && reportError_) reportError_(done.error);
  values_[key] = v;
  if (done.stored && observer_) observer_(key, v);
}

// The observer is not told of removals.
void Settings::remove(const std::string& key) {
  Persisted done = persist(key, nullptr);
  if (!done.error.empty() && reportError_) reportError_(done.error);
  values_.erase(key);
}

std::string formatSetting(const SettingValue& v) {
  if (auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) return formatNumber(*d);
  return std::get<std::string>(v);
}

}  // namespace kovel
