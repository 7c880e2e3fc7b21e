#pragma once
// The analytics service: an asynchronous dependency check, a default application instance and
// an event log.
#include <functional>
#include <string>

namespace kovel {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableOther,
};
const char* dependencyStatusName(DependencyStatus s);

struct AnalyticsApp {
  std::string name = "default";
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  // Checks, and repairs where it can, what the service needs. `done` runs when the check
  // completes, possibly on a worker thread.
  virtual void checkAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual const AnalyticsApp& defaultInstance() = 0;
  // Safe from any thread.
  virtual void logEvent(const std::string& name) = 0;
};

}  // namespace kovel
