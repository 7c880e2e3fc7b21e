/*
 * Provides services that need no window or sound, recording what they are asked so that it can be
 * read back. Log lines and analytics events sit behind mutexes because worker threads may add to
 * them.
 */
#include "platform/headless/HeadlessServices.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace kovel {

void StreamLog::line(bool error, std::string_view text) {
  std::string l = (error ? "error: " : "") + std::string(text);
  std::lock_guard<std::mutex> lock(m_);
  if (echo_) std::fprintf(stderr, "%s\n", l.c_str());
  // Moved only after printing, which still needs the text.
  lines_.push_back(std::move(l));
}

std::vector<std::string> StreamLog::lines() const {
  std::lock_guard<std::mutex> lock(m_);
  return lines_;
}

LocalAnalytics::LocalAnalytics(std::string logPath) : path_(std::move(logPath)) {}

LocalAnalytics::~LocalAnalytics() { join(); }

void LocalAnalytics::join() {
  if (worker_.joinable()) worker_.join();
}

DependencyStatus LocalAnalytics::check() const {
  // A forced status wins over the real check.
  if (hasForced_) return forced_;
  if (path_.empty()) return DependencyStatus::Available;
  namespace fs = std::filesystem;
  // A failure to create the folder is not reported here; opening the file below decides the
  // result. Append mode leaves existing events intact.
  std::error_code ec;
  fs::path dir = fs::path(path_).parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);  // the repair it can make
  std::ofstream probe(path_, std::ios::app);
  return probe ? DependencyStatus::Available : DependencyStatus::UnavailablePermission;
}

void LocalAnalytics::checkAndFixDependencies(std::function<void(DependencyStatus)> done) {
  // Assigning to a thread that is still joinable would end the program. `done` runs on the worker,
  // so it must not call join().
  join();
  worker_ = std::thread([this, done = std::move(done)] { done(check()); });
}

void LocalAnalytics::logEvent(const std::string& name) {
  std::lock_guard<std::mutex> lock(m_);
  events_.push_back(name);
  if (!path_.empty()) {
    std::ofstream out(path_, std::ios::app);
    out << name << '\n';
  }
}

std::vector<std::string> LocalAnalytics::events() const {
  std::lock_guard<std::mutex> lock(m_);
  return events_;
}

HeadlessServices::HeadlessServices(std::unique_ptr<Settings> s, std::string analyticsLog, bool echoLog)
    : settings(std::move(s)), log(echoLog), analytics(std::move(analyticsLog)) {}

// Hands out plain pointers into this struct, which must outlive their users.
Services HeadlessServices::services() {
  Services s;
  s.settings = settings.get();
  s.audio = &audio;
  s.ads = &ads;
  s.analytics = &analytics;
  s.device = &device;
  s.physics = &physics;
  s.log = &log;
  return s;
}

}  // namespace kovel
