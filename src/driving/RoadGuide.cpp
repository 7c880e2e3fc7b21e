#include "driving/RoadGuide.h"

#include <cmath>

#include "driving/Autopilot.h"
#include "driving/LevelState.h"
#include "driving/LevelController.h"
#include "platform/Language.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/SceneFault.h"
#include "platform/Settings.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {
constexpr float kReach = 5.0f;       // m: a target counts as passed this close (half a road and a bit)
constexpr float kVerge = 0.5f;       // m of verge beside a road piece still counted as the road
constexpr const char* kEnd = "End";  // the name of a level's last target, its finish or bay
constexpr float kRadarEdge = 0.45f;  // of the radar's size: the dot's furthest offset from its centre
constexpr float kPutBehind = 4.0f;   // m behind where the car left the route that the way back puts it
constexpr float kWanderedOff = 15.0f;  // m from the route at which free drive's car has left it
constexpr float kCarRoom = 5.5f;     // m between the centres of the car put back and another car
constexpr float kStepBack = 3.0f;    // m further back each time the place is taken
constexpr float kHalfLength = 2.3f;  // m from the car's centre to its ends
constexpr float kZoneMargin = 0.5f;  // m round a rule's zone the car is kept out of

bool isAsphalt(const MeshRenderer& m) { return m.material.texture == "asphalt.png"; }
}  // namespace

std::string speedometerText(const Settings& settings, float metresPerSecond) {
  const bool mph = settings.getInt("SpeedUnits") == 1;
  const std::string readout = speedReadout(metresPerSecond, mph);
  // The number as it is, the unit in the player's language.
  return readout.substr(0, readout.find(' ') + 1) + tr(settings, mph ? N_("mph") : N_("km/h"));
}

void SpeedReadout::start() {
  Text* text = object().get<Text>();
  if (!text) throw SceneFault("SpeedReadout on " + object().path() + ": the object carries no Text");
  const std::string readout = speedometerText(world().settings(), 0);
  if (text->text() != readout) text->setText(readout);
}

std::vector<RoadPiece> roadPieces(Object& level) {
  std::vector<RoadPiece> out;
  level.forEach([&](Object& o) {
    const MeshRenderer* m = o.get<MeshRenderer>();
    if (!m) return;
    bool tile = m->shape == ShapeKind::Road || m->shape == ShapeKind::RoadCorner ||
                (m->shape == ShapeKind::Plane && isAsphalt(*m));
    bool disc = m->shape == ShapeKind::Cylinder && isAsphalt(*m);
    if (!tile && !disc) return;
    Vec3 size = m->size * o.scale();
    out.push_back({o.position(), o.rotation(), Vec2{size.x, size.z} * 0.5f, disc});
  });
  return out;
}

Object* RoadGuide::route() const {
  const int level = LevelNO;
  if (level < 0 || static_cast<std::size_t>(level) >= Routes.size()) return nullptr;
  return &Routes[level];
}

std::vector<Vec3> RoadGuide::targetPositions() const {
  std::vector<Vec3> out;
  if (Object* r = route())
    for (auto& t : r->children()) out.push_back(t->position());
  return out;
}

Object* RoadGuide::nextTarget() const {
  Object* r = route();
  return r && passed_ < r->childCount() ? &r->child(passed_) : nullptr;
}

void RoadGuide::start() {
  passed_ = 0;
  watch_.reset();
  roads_.clear();
  line_ = RouteLine{};
  along_ = 0;
  lastOnRoad_ = Vec2{object().position().x, object().position().z};
  const int level = LevelNO;
  if (level >= 0 && static_cast<std::size_t>(level) < game->Levels.size()) {
    roads_ = roadPieces(game->Levels[level]);
    line_ = RouteLine(levelRoute(game->Levels[level]));
  }
}

void RoadGuide::update() {
  if (!route()) return;  // a level the controller sends back to level selection
  passed_ = targetsPassed(targetPositions(), passed_, object().position(), kReach);
  const Vec3 p = object().position();
  if (!line_.empty() && onRoad(roads_, p, kVerge)) {
    lastOnRoad_ = Vec2{p.x, p.z};
    along_ = followRoute(line_, along_, lastOnRoad_);
  }
  showSpeed();
  placeRadarDot();
  watchTheRoad();
}

void RoadGuide::showSpeed() {
  const Body* body = object().get<Body>();
  if (!body) throw SceneFault("RoadGuide on " + object().path() + ": the car carries no Body");
  Vec3 v = body->velocity;
  const std::string readout = speedometerText(world().settings(), std::hypot(v.x, v.z));
  // Written only when it changes: each write is a line of the trace.
  if (Speedometer->text() != readout) Speedometer->setText(readout);
}

void RoadGuide::placeRadarDot() {
  Object* target = nextTarget();
  if (Radar->shownSelf() != (target != nullptr)) Radar->setShown(target != nullptr);
  if (!target) return;
  Image* radar = Radar->get<Image>();
  float edge = (radar ? radar->rect.size.x : 100.0f) * kRadarEdge;
  RadarTarget->rect.offset = radarSpot(object().position(), object().rotation() * Vec3{0, 0, 1}, target->position(),
                                       radarPixelsPerMetre, edge);
}

void RoadGuide::watchTheRoad() {
  const CarController* car = object().get<CarController>();
  bool offered = false;
  if (car && car->driven()) {
    const Body* body = object().get<Body>();
    Vec3 v = body ? body->velocity : Vec3{0.0f};
    bool offRoad = !onRoad(roads_, object().position(), kVerge);
    const float speed = std::hypot(v.x, v.z);
    offered = watch_.update(static_cast<float>(world().frameTime()), offRoad, stuck(speed, car->throttle()),
                            standing(speed));
  } else {
    watch_.reset();
  }
  if (BackToRoad->shownSelf() != offered) BackToRoad->setShown(offered);
}

// A little behind where the car left its route, and further back while another car stands
// there or the car would stand in a stop zone or a give-way box, whose rules would take it as
// driven into; facing along the route, at the height the car starts at.
bool RoadGuide::placeOnRoute(Vec3& position, float& yaw, float& along) const {
  if (line_.empty()) return false;
  std::vector<Vec2> cars;
  std::vector<const Object*> zones;
  world().forEachRoot([&](Object& root) {
    root.forEach([&](Object& o) {
      const auto* mesh = o.get<MeshRenderer>();
      if (&o != &object() && mesh && mesh->shape == ShapeKind::Car && o.shown())
        cars.push_back({o.position().x, o.position().z});
      const auto* box = o.get<BoxCollider>();
      if (box && box->trigger && box->enabled() && o.shown() && (o.tag() == "Stop" || o.tag() == "healthbox"))
        zones.push_back(&o);
    });
  });
  auto inZone = [&](Vec2 p) {
    for (const Object* z : zones) {
      const Vec3 l = glm::inverse(z->rotation()) * (Vec3{p.x, z->position().y, p.y} - z->position());
      const Vec3 half = z->get<BoxCollider>()->size * 0.5f + Vec3(kZoneMargin);
      if (std::abs(l.x) < half.x && std::abs(l.z) < half.z) return true;
    }
    return false;
  };
  // Free drive's route is a round of the town that the player need not keep to: there the car
  // goes back to the route's point nearest where it left the road, once that is far from where
  // it left the route.
  float s = along_;
  if (line_.loop() && glm::length(line_.at(s) - lastOnRoad_) > kWanderedOff) {
    float off = 0;
    s = line_.project(lastOnRoad_, 0, line_.length(), off);
  }
  s -= kPutBehind;
  Vec2 dir, at;
  float placed = s;
  for (int tries = 0; tries < 16; ++tries, s -= kStepBack) {
    placed = line_.loop() ? s : std::max(s, 0.0f);
    at = line_.at(placed, &dir);
    bool clear = !inZone(at) && !inZone(at + dir * kHalfLength) && !inZone(at - dir * kHalfLength);
    for (Vec2 c : cars) clear &= glm::length(c - at) >= kCarRoom;
    if (clear) break;
  }
  position = Vec3{at.x, game->Start_pos[LevelNO].position().y, at.y};
  yaw = std::atan2(dir.x, dir.y);  // +Z along the route
  const float L = line_.length();
  along = line_.loop() ? std::fmod(std::fmod(placed, L) + L, L) : placed;
  return true;
}

void RoadGuide::backToRoad() {
  const CarController* car = object().get<CarController>();
  if (!car || !car->driven()) return;  // the drive is over, or not yet begun: the car stays
  Vec3 position;
  float yaw = 0;
  if (placeOnRoute(position, yaw, along_)) {
    object().setPosition(position);
    lastOnRoad_ = Vec2{position.x, position.z};
    object().setRotation(glm::angleAxis(yaw, Vec3(0, 1, 0)));
  } else {
    Object* from = &game->Start_pos[LevelNO];
    for (std::size_t i = passed_; i > 0; --i)
      if (Object& t = route()->child(i - 1); t.name() != kEnd) {
        from = &t;
        break;
      }
    object().moveTo(*from);
  }
  // The physics takes a moved car at rest; the readouts see it at rest at once.
  if (Body* body = object().get<Body>()) body->velocity = Vec3{0.0f};
  watch_.reset();
  BackToRoad->hide();
}

}  // namespace kovel
