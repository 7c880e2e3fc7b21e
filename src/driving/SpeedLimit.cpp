#include "driving/SpeedLimit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "driving/FaultLog.h"
#include "driving/LevelController.h"
#include "driving/LevelState.h"
#include "driving/RoadGraph.h"
#include "driving/VoiceCaption.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/ScriptType.h"
#include "platform/Settings.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {
constexpr float kKmhPerMph = 1.609344f;
constexpr float kLaneReach = 3.5f;    // m from a lane's centre line still in it (its lane and the verge)
constexpr float kAlongWay = 0.5f;     // cosine: a lane running within 60 degrees of the car's way
constexpr float kWarnStep = 10.0f;    // m between the points read ahead for a lower limit

Vec2 flat(Vec3 v) { return {v.x, v.z}; }

struct MphRow {
  int kmh, mph;
};
// The limits a road signed in km/h has, and what the same road is signed in mph.
constexpr MphRow kMph[] = {{20, 15}, {30, 20}, {40, 25}, {50, 30}, {60, 40}, {70, 45}, {80, 50}, {90, 55},
                           {100, 60}, {110, 70}, {120, 75}};
}  // namespace

int limitInMph(int kmh) {
  for (const MphRow& r : kMph)
    if (r.kmh == kmh) return r.mph;
  return static_cast<int>(std::lround(kmh / kKmhPerMph / 5)) * 5;
}

int signedLimit(int kmh, bool mph) { return mph ? limitInMph(kmh) : kmh; }

float limitInForce(int kmh, bool mph) {
  if (kmh <= 0) return 0;
  return mph ? limitInMph(kmh) * kKmhPerMph / 3.6f : kmh / 3.6f;
}

float lowerLimit(int kmh) { return std::min(limitInForce(kmh, false), limitInForce(kmh, true)); }

bool speedInMph(const Settings& settings) { return settings.getInt("SpeedUnits") == 1; }

SpeedZones::SpeedZones(const RoadGraph& graph) {
  for (const RoadGraph::Lane& lane : graph.lanes) {
    if (lane.junction >= 0 || lane.limit <= 0) continue;  // a junction keeps the limit of the road in
    for (std::size_t i = 1; i < lane.points.size(); ++i) {
      const Vec2 d = lane.points[i] - lane.points[i - 1];
      const float len = glm::length(d);
      if (len > 0) segments_.push_back({lane.points[i - 1], d / len, len, lane.limit});
    }
  }
}

int SpeedZones::limitAt(Vec2 p, Vec2 heading) const {
  float best = kLaneReach;
  int limit = 0;
  for (const Segment& s : segments_) {
    if (glm::dot(s.dir, heading) < kAlongWay) continue;
    const float t = std::clamp(glm::dot(p - s.a, s.dir), 0.0f, s.length);
    const float off = glm::length(p - (s.a + s.dir * t));
    if (off < best) {
      best = off;
      limit = s.limit;
    }
  }
  return limit;
}

SpeedingWatch::Verdict SpeedingWatch::step(float speed, float limit, float dt) {
  if (limit <= 0 || speed <= limit) {  // within the limit again: a new time over it is a new fault
    overFor_ = 0;
    faulted_ = serious_ = false;
    return Verdict::None;
  }
  overFor_ = speed > limit * kOver ? overFor_ + dt : 0.0f;
  if (speed > limit * kSerious && !serious_) {
    serious_ = faulted_ = true;  // the serious fault stands for this time over the limit
    return Verdict::Serious;
  }
  if (overFor_ >= kFor && !faulted_) {
    faulted_ = true;
    return Verdict::Fault;
  }
  return Verdict::None;
}

void SpeedLimit::start() {
  zones_ = SpeedZones();
  watch_ = SpeedingWatch();
  limit_ = 0;
  shown_ = -1;
  warned_ = false;
  if (Sign) Sign->hide();
  const int level = LevelNO;
  if (!game || level < 0 || static_cast<std::size_t>(level) >= game->Levels.size()) return;
  Object& L = game->Levels[level];
  if (const Object* graph = L.findChild("RoadGraph")) zones_ = SpeedZones(RoadGraph::read(*graph));
}

float SpeedLimit::limitNow() const { return limitInForce(limit_, speedInMph(world().settings())); }

void SpeedLimit::update() {
  if (zones_.empty()) return;
  const auto* car = object().get<CarController>();
  if (!car || !car->driven()) return;
  const Vec3 fwd = object().rotation() * Vec3(0, 0, 1);
  const Vec2 heading = glm::length(flat(fwd)) > 0 ? glm::normalize(flat(fwd)) : Vec2(0, 1);
  const Vec2 here = flat(object().position());
  if (int lane = zones_.limitAt(here, heading)) limit_ = lane;
  const bool mph = speedInMph(world().settings());

  // The HUD's sign, in the units the road signs show.
  const int number = limit_ > 0 ? signedLimit(limit_, mph) : 0;
  if (number != shown_) {
    shown_ = number;
    if (Number) Number->setText(std::to_string(number));
    if (Sign) Sign->setShown(number > 0);
  }

  // A lower limit coming up is announced once as it nears; the next one again.
  if (Voice && limit_ > 0) {
    int ahead = 0;
    for (float d = kWarnStep; d <= kWarnReach && !ahead; d += kWarnStep)
      if (int l = zones_.limitAt(here + heading * d, heading); l > 0 && l < limit_) ahead = l;
    if (ahead && !warned_) speak(*Voice);
    warned_ = ahead > 0;
  }

  const Body* body = object().get<Body>();
  const float speed = body ? glm::length(flat(body->velocity)) : 0.0f;
  const float limit = limitInForce(limit_, mph);
  const auto verdict = watch_.step(speed, limit, static_cast<float>(world().frameTime()));
  if (verdict == SpeedingWatch::Verdict::None) return;
  if (FaultLog* log = object().get<FaultLog>())
    log->note(verdict == SpeedingWatch::Verdict::Serious ? "speeding-serious" : "speeding",
              {{"speed", speed * 3.6f}, {"limit", limit * 3.6f}});
}

void LimitSign::start() {
  auto* mesh = object().get<MeshRenderer>();
  if (!mesh) return;
  const bool mph = speedInMph(world().settings());
  mesh->material.texture = "sign_limit_" + std::to_string(signedLimit(kmh, mph)) + (mph ? "mph" : "") + ".png";
}

void registerSpeedLimit(ScriptRegistry& r) {
  r.add<SpeedLimit>(SpeedLimit::kTypeName)
      .field("game", &SpeedLimit::game)
      .field("Sign", &SpeedLimit::Sign)
      .field("Number", &SpeedLimit::Number)
      .field("Voice", &SpeedLimit::Voice);
  r.add<LimitSign>(LimitSign::kTypeName).field("kmh", &LimitSign::kmh);
}

}  // namespace kovel
