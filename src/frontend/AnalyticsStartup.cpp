#include "frontend/AnalyticsStartup.h"

#include "platform/World.h"

namespace kovel {

void AnalyticsStartup::start() {
  // The check completes on a worker thread, possibly after this scene has gone: the completion
  // holds neither this script nor anything of the scene, only the service and the log.
  World* w = &world();
  Analytics* analytics = &w->analytics();
  analytics->checkAndFixDependencies([w, analytics](DependencyStatus status) {
    if (status == DependencyStatus::Available) {
      (void)analytics->defaultInstance();
      w->debug("Dependicies Found");
      w->logAnalyticsEvent("Game_Started");
    } else {
      w->error(std::string("Could not resolve all analytics dependencies: ") + dependencyStatusName(status));
    }
  });
}

}  // namespace kovel
