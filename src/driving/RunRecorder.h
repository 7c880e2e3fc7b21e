#pragma once
// The recording of the last run on the player's car: per physics step, the pedals and wheel the
// car took and the car's state after the step, from the car's first step in the scene (it is
// hidden through the intro) until the drive is over (won or lost). Played again from its inputs on a fresh scene with the same fixed step, it
// drives the same run: the determinism a replay and its test rest on.
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/Math.h"
#include "platform/Script.h"
#include "platform/Time.h"
#include "platform/Vehicle.h"

namespace kovel {

struct CarSample {
  Pedals pedals;  // taken in the step
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 velocity{0.0f};  // m/s
};

struct RunRecording {
  Ticks step = 0;        // the fixed step the run was driven at
  Ticks firstStep = 0;   // game time of the frame of the first step
  std::vector<CarSample> samples;  // one per physics step, in order
  // Seconds from the first step to sample i.
  double secondsAt(std::size_t i) const { return ticksToSeconds(step) * static_cast<double>(i); }
  // The sample nearest game time `at`.
  std::size_t sampleAt(Ticks at) const;
  // The car's pose `seconds` after the first step, between the two samples about it.
  CarSample poseAt(double seconds) const;
  double length() const { return samples.empty() ? 0 : secondsAt(samples.size() - 1); }
};

class RunRecorder : public Script {
 public:
  static constexpr const char* kTypeName = "RunRecorder";

  void fixedUpdate() override;

  const RunRecording& recording() const { return recording_; }
  // Records nothing more (a replay is being watched).
  void stop() { stopped_ = true; }
  // From the next physics step on, the car takes the recording's pedals, step N of the scene
  // those of the recording's step N, whatever the devices or the level's rules say; after the
  // recording's last step, its own again.
  void replayInputs(RunRecording recording);

 private:
  RunRecording recording_;
  std::optional<RunRecording> replaying_;
  std::size_t steps_ = 0;  // physics steps run since the scene began
  bool stepped_ = false;  // a physics step has run since the scene began
  bool stopped_ = false;
};

}  // namespace kovel
