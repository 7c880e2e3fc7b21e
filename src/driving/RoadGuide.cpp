#include "driving/RoadGuide.h"

#include <cmath>

#include "driving/LevelState.h"
#include "driving/gameplay1.h"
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
  const int level = LevelNO;
  if (level >= 0 && static_cast<std::size_t>(level) < game->Levels.size()) roads_ = roadPieces(game->Levels[level]);
}

void RoadGuide::update() {
  if (!route()) return;  // a level the controller sends back to level selection
  passed_ = targetsPassed(targetPositions(), passed_, object().position(), kReach);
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
    offered = watch_.update(static_cast<float>(world().frameTime()), offRoad,
                            stuck(std::hypot(v.x, v.z), car->throttle()));
  } else {
    watch_.reset();
  }
  if (BackToRoad->shownSelf() != offered) BackToRoad->setShown(offered);
}

void RoadGuide::backToRoad() {
  const CarController* car = object().get<CarController>();
  if (!car || !car->driven()) return;  // the drive is over, or not yet begun: the car stays
  Object* from = &game->Start_pos[LevelNO];
  for (std::size_t i = passed_; i > 0; --i)
    if (Object& t = route()->child(i - 1); t.name() != kEnd) {
      from = &t;
      break;
    }
  object().moveTo(*from);
  // The physics takes a moved car at rest; the readouts see it at rest at once.
  if (Body* body = object().get<Body>()) body->velocity = Vec3{0.0f};
  watch_.reset();
  BackToRoad->hide();
}

}  // namespace kovel
