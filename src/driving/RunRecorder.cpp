#include "driving/RunRecorder.h"

#include <algorithm>
#include <cmath>

#include "platform/Physics.h"
#include "platform/World.h"

namespace kovel {

std::size_t RunRecording::sampleAt(Ticks at) const {
  if (samples.empty() || step <= 0 || at <= firstStep) return 0;
  auto i = static_cast<std::size_t>((at - firstStep + step / 2) / step);
  return std::min(i, samples.size() - 1);
}

CarSample RunRecording::poseAt(double seconds) const {
  if (samples.empty()) return {};
  double steps = std::clamp(seconds / ticksToSeconds(step), 0.0, static_cast<double>(samples.size() - 1));
  auto i = static_cast<std::size_t>(std::floor(steps));
  if (i + 1 >= samples.size()) return samples.back();
  const float t = static_cast<float>(steps - static_cast<double>(i));
  const CarSample& a = samples[i];
  const CarSample& b = samples[i + 1];
  CarSample out = t < 0.5f ? a : b;
  out.position = a.position + (b.position - a.position) * t;
  out.rotation = glm::slerp(a.rotation, b.rotation, t);
  out.velocity = a.velocity + (b.velocity - a.velocity) * t;
  return out;
}

void RunRecorder::replayInputs(RunRecording recording) { replaying_ = std::move(recording); }

void RunRecorder::fixedUpdate() {
  CarController* car = object().get<CarController>();
  if (!car) return;
  if (stepped_) {
    // The step before this one has run: what the car took in it and where it left the car.
    ++steps_;
    const Body* body = object().get<Body>();
    if (!stopped_)
      recording_.samples.push_back({car->taken(), object().position(), object().rotation(),
                                    body ? body->velocity : Vec3{0.0f}});
    if (car->over()) stopped_ = true;
  } else {
    recording_.step = world().fixedStep();
    recording_.firstStep = world().gameTime();
    stepped_ = true;
  }
  // Counted from the scene's first step, so a replay asked for after it joins the run in step.
  if (replaying_) {
    if (steps_ < replaying_->samples.size()) {
      car->setReplayed(replaying_->samples[steps_].pedals);
    } else {
      car->setReplayed(std::nullopt);
      replaying_.reset();
    }
  }
}

}  // namespace kovel
