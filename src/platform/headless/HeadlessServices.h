#pragma once
// Headless implementations of the services: used by the tests and by `kovel --headless`.
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Analytics.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/World.h"

namespace kovel {

// Records every request; shows nothing.
class RecordingAds : public AdService {
 public:
  void request(AdOp op) override { requests.push_back(op); }
  std::vector<AdOp> requests;
};

// Records links and quits instead of acting on them.
class RecordingDevice : public Device {
 public:
  bool openUrl(const std::string& url) override {
    links.push_back(url);
    return true;
  }
  void quit() override { quitCalls++; }
  void vibrate() override { vibrations++; }
  std::vector<std::string> links;
  int quitCalls = 0;
  int vibrations = 0;
};

// Writes lines to standard error ("error: " before errors), or keeps them for tests.
class StreamLog : public LogSink {
 public:
  explicit StreamLog(bool echo = true) : echo_(echo) {}
  void line(bool error, std::string_view text) override;
  std::vector<std::string> lines() const;

 private:
  bool echo_;
  mutable std::mutex m_;
  std::vector<std::string> lines_;
};

// The analytics service with a local event log: one line per event appended to a file.
// The dependency check runs on a worker thread: the log's folder must be writable.
class LocalAnalytics : public Analytics {
 public:
  // An empty path keeps events in memory only.
  explicit LocalAnalytics(std::string logPath);
  ~LocalAnalytics() override;
  void checkAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  const AnalyticsApp& defaultInstance() override { return app_; }
  void logEvent(const std::string& name) override;
  // Waits for a check under way to complete (tests, shutdown).
  void join();
  std::vector<std::string> events() const;
  // For tests: the status the next check reports instead of checking.
  void forceStatus(DependencyStatus s) { forced_ = s; hasForced_ = true; }

 private:
  DependencyStatus check() const;
  std::string path_;
  AnalyticsApp app_;
  mutable std::mutex m_;
  std::vector<std::string> events_;
  std::thread worker_;
  DependencyStatus forced_ = DependencyStatus::Available;
  bool hasForced_ = false;
};

// Every service headless, owned together.
struct HeadlessServices {
  explicit HeadlessServices(std::unique_ptr<Settings> s = std::make_unique<MemorySettings>(),
                            std::string analyticsLog = "", bool echoLog = false);
  Services services();
  std::unique_ptr<Settings> settings;
  AudioOutput audio;
  RecordingAds ads;
  RecordingDevice device;
  StreamLog log;
  LocalAnalytics analytics;
  NoPhysics physics;
};

}  // namespace kovel
