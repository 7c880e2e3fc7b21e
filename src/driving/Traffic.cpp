// The town's traffic: a pool of cars driving the road graph.
//
// Data: the road graph (lanes with their length, next lanes, junction, control at the line and
// the lanes they cross), and per car its route (a few lanes planned ahead), where along the
// first lane it is, its speed, and its state at the next junction (asked, let in, holding a
// junction lane, passing an obstacle).
//
// Each physics step: every car's next junction within reach is found and the cars wanting one
// take turns in order (committed first, then by the priority of their way in, then by arrival):
// a car is let in when its way in allows it (a green it has time for, a stand at a stop sign),
// no car with the way is coming across its path, no lane it crosses is held, the player's car
// is not in or coming into the junction, and there is room past it. Then each car drives: it
// follows its lane at the speed the bends, the car ahead, a red light or a junction it was not
// let into leave it, its indicators on a little before a junction lane that turns; it passes a
// standing obstacle when the other lane is clear; new cars are put on out of the player's sight. Distances are metres, speeds metres per second, times
// seconds.
#include "driving/Traffic.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "driving/Crossing.h"
#include "platform/Physics.h"
#include "platform/ScriptType.h"
#include "platform/Settings.h"
#include "platform/Vehicle.h"
#include "platform/World.h"

namespace kovel {

namespace {

constexpr float kCruise = 9;          // m/s, a town's pace
constexpr float kSignalBefore = 30;    // m before a junction where a car turning puts its indicators on
constexpr float kRestY = 0.63f;       // m: a car's origin once its suspension has its weight
constexpr float kClearance = 7.0f;    // m between the centres of a car and the one it stands behind
constexpr float kTimeGap = 2.0f;      // s behind the car ahead, beyond the clearance
constexpr float kInLane = 2.0f;       // m: a car this close to the path ahead is in the way
constexpr float kCloseSide = 2.8f;    // m to the side: a car this close in front is in the way, path or no path
constexpr float kReadAhead = 45;      // m of path read for cars, bends and junctions
constexpr float kQueueReach = 70;     // m: a junction this far ahead is the one a queue waits for
constexpr float kPullAway = 2.0f;     // m/s^2 a car gathers speed at from a stand
constexpr float kNoseToLine = 0.4f;   // m from a car stopped at a junction's lane start to the line
constexpr float kCrossingSide = 3.0f; // m from the path ahead that a crossing's middle (the road's) lies
constexpr float kZebraSpeed = 6.0f;   // m/s to reach a zebra at, ready to stop for someone stepping out
constexpr float kStandstill = 0.3f;   // m/s
constexpr float kStopSignWait = 1.0f; // s stood at a stop line before going on
constexpr float kGiveWayReach = 25;   // m from its line that a car with the way is looked for
constexpr float kExitRoom = 9;        // m of free road past a junction a car needs to go in
constexpr float kCarLength = 7;       // m of that taken by each car already going the same way
constexpr float kJamAfter = 30;       // s standing with no red light ahead
constexpr float kUnresolvedAfter = 60;  // s: a jam still standing this long was not resolved
constexpr float kNearSight = 40;      // m: closer than this the player sees a car, whatever the view
constexpr float kFarSight = 160;      // m: further than this, never
constexpr float kSpawnClear = 14;     // m round a new car's place with no other car
constexpr float kSpawnEvery = 0.25f;  // s between new cars once the traffic runs
constexpr std::size_t kRouteLanes = 10;  // lanes planned ahead: round a roundabout and out onto a road
constexpr float kThroughLane = 30;    // m: a lane shorter than this is part of a junction's way through
constexpr float kMergeClear = 10;     // m before the point a way in joins the ring: a car there is too close
constexpr float kEntryPace = 5;       // m/s a car makes on a roundabout's way on, slowed for its bend
constexpr float kBackOff = 4;         // m a jammed car in the player's sight backs off by
constexpr float kBackOffEvery = 10;   // s stood between two back-offs
constexpr float kBackOffFor = 6;      // s at most a back-off lasts
constexpr float kBackSpeed = 1.2f;    // m/s backing
constexpr float kPlayerStands = 3;     // s: the player's car stood this long is not about to go
constexpr float kStandsBehind = 1;     // s: behind the player's car stood this long, cars keep room to pull out round it
constexpr float kPassAfter = 5;        // s the player's car stands, not waiting for traffic, before cars pass it
constexpr float kPassReach = 25;       // m: a car this close behind a standing obstacle may pass it
constexpr float kPassBeyond = 9;       // m past the obstacle's centre before the car goes back to its lane
constexpr float kPassSpeed = 4;        // m/s while passing
constexpr float kPassSide = 2.5f;      // m to the side: closer than this, a car beside the obstacle would touch it
constexpr float kPassFor = 20;         // s at most a pass lasts; then it goes back to its lane
// Taking turns at junctions.
constexpr float kQueuedBehind = 12;    // m: the player's car this close behind a traffic car in its lane is queued
constexpr float kArrivedWithin = 20;   // m from its line: a car has arrived at the junction, for its turn
constexpr float kCommitSlack = 0.5f;   // m short of the line a car let in may still stop gently
constexpr float kShortestGreen = 1;    // s: a green shorter than this is not a light's whole green
constexpr float kReaction = 0.5f;      // s before a car pulls away
constexpr float kGreenSpare = 0.5f;    // s of green left as a car crosses the line
constexpr float kMoving = 1;           // m/s: slower than this a car is as good as standing
constexpr float kAtTheLine = 3;        // m: a car with the way this near its line is about to go
constexpr float kInJunction = 1.5f;    // m round a junction's area that count as in it
constexpr float kBesidePath = 2;       // m beyond the lane's width a car standing in a junction is in a path's way
constexpr float kComingReach = 12;     // m round a junction: the player's car this near is coming into it,
constexpr float kComingWithin = 2.5f;  // and this many seconds of its speed further

Vec2 flat(Vec3 v) { return {v.x, v.z}; }
Vec2 across(Vec2 dir) { return {dir.y, -dir.x}; }

// Point `p` seen from a car at `pos` facing `fwd` (unit): metres in front (negative behind) and
// metres to the side (either side).
struct InFrame {
  float front, side;
};
InFrame inFrameOf(Vec2 pos, Vec2 fwd, Vec2 p) {
  const Vec2 d = p - pos;
  return {glm::dot(d, fwd), std::abs(d.x * fwd.y - d.y * fwd.x)};
}

const Object* lamp(const Object& light, const char* name) {
  for (auto& c : light.children())
    if (c->name() == name) return c.get();
  return nullptr;
}

}  // namespace

// ---- one car ----

struct Traffic::Car {
  Object* obj = nullptr;
  CarController* cc = nullptr;
  Body* body = nullptr;
  TrafficCar* hits = nullptr;
  bool active = false, used = false;
  bool placed = false;     // put there by place(): not taken away to keep the number
  std::vector<int> route;  // lanes, the first the one the car is on
  float s = 0;             // metres along route[0]
  float over = 0;          // metres past route[0]'s end into a junction not yet gone into
  int holding = -1;        // the junction lane it has gone into and not yet left
  // The next junction lane ahead and what this step decided about it.
  int entryAt = -1;        // index into route, -1 for none within reach
  float toEntry = 1e9f;    // metres from the car's centre to that lane's start
  bool mayEnter = false;
  bool waitsForRoom = false;  // it may not go in only for want of room past the junction
  bool committed = false;  // let in and too near to stop: let in again, before anyone else
  float arrival = -1;      // clock when it came near that junction
  float stood = 0;         // s stood at its line
  bool stopCounted = false;
  bool redAhead = false;   // the light ahead shows red or yellow
  bool atLight = false;    // the next junction has a light: standing in its queue is no jam
  float waited = 0;
  bool jammed = false, unresolvedCounted = false;
  Vec2 jamAt{0};            // where it stood when the jam was seen: resolved once it is past there
  bool backing = false;     // backing off to resolve a jam where the player sees it
  Vec2 backFrom{0};
  float backClock = 0;      // s into this back-off
  float sinceBack = kBackOffEvery;  // s stood since the last one
  // Passing a standing obstacle (the player's car) in the other lane, `passSide` metres to the
  // side of its own (signed, along across() of its way); back once past it.
  bool passing = false, returning = false;
  int passLane = -1;  // the other lane, driven the other way
  float passSide = 0, passClock = 0;
  double metres = 0;
  int stops = 0;
  Vec2 pos{0}, fwd{0, 1}, last{0};
  float speed = 0;
  int signalled = -1;  // the junction lane ahead it has put its indicators on for
};

void TrafficCar::onCollision(Object& other) {
  if (other.get<TrafficCar>()) {
    ++trafficHits;
  } else if (other.tag() == "Player") {
    ++playerHits;
    const Body* b = other.get<Body>();
    if (b && glm::length(b->velocity) < kStandstill) ++playerStandingHits;
  }
}

// ---- set-up and the number of cars ----

void Traffic::start() {
  graph_ = RoadGraph::read(*Graph);
  for (std::size_t i = 0; i < graph_.lanes.size(); ++i)
    if (graph_.lanes[i].junction < 0 && graph_.lanes[i].length() > 30) spawnLanes_.push_back(int(i));
  for (std::size_t i = 0; i < Cars.size(); ++i) {
    auto c = std::make_unique<Car>();
    c->obj = &Cars[long(i)];
    c->cc = c->obj->get<CarController>();
    c->body = c->obj->get<Body>();
    c->hits = c->obj->get<TrafficCar>();
    if (!c->cc || !c->body) continue;
    c->cc->selfDriven = true;
    c->obj->hide();
    pool_.push_back(std::move(c));
  }
  for (auto& l : graph_.lanes)
    if (l.light) {
      LightSeen& seen = lightTimes_[l.light];
      seen.lamps[Red] = lamp(*l.light, "Red");
      seen.lamps[Yellow] = lamp(*l.light, "Yellow");
      seen.lamps[Green] = lamp(*l.light, "Green");
      seen.green = lit(l.light, Green);
    }
  crossings_.clear();
  if (Object* level = Graph->parent())
    level->forEach([&](Object& o) {
      if (o.get<Crossing>()) crossings_.push_back(o.id());
    });
  readSetting();
  for (int i = 0; i < wanted_; ++i) spawnOne();
}

void Traffic::readSetting() {
  int v = std::clamp(world().settings().getInt(kSettingKey, 2), 0, 2);
  wanted_ = std::min<int>(kCarsFor[v], int(pool_.size()));
}

int Traffic::driving() const {
  int n = 0;
  for (auto& c : pool_) n += c->active;
  return n;
}

bool Traffic::seen(Vec2 p) const {
  const Object* player = Player.ptr();
  if (!player) return false;
  Vec2 at = flat(player->position());
  Vec2 d = p - at;
  float dist = glm::length(d);
  if (dist < kNearSight) return true;
  if (dist > kFarSight) return false;
  Vec2 f = flat(player->rotation() * Vec3(0, 0, 1));
  return glm::dot(glm::normalize(f), d / dist) > 0.4f;
}

bool Traffic::clearAt(Vec2 p, float radius) const {
  if (const Object* player = Player.ptr(); player && glm::length(flat(player->position()) - p) < radius) return false;
  for (auto& c : pool_)
    if (c->active && glm::length(c->pos - p) < radius) return false;
  return true;
}

void Traffic::spawnOne() {
  if (spawnLanes_.empty()) return;
  Car* free = nullptr;
  for (auto& c : pool_)
    if (!c->active) {
      free = c.get();
      break;
    }
  if (!free) return;
  // A few tries at a random place on a road's lane, out of sight and clear.
  for (int tries = 0; tries < 12; ++tries) {
    const int lane = spawnLanes_[std::uniform_int_distribution<std::size_t>(0, spawnLanes_.size() - 1)(rng_)];
    const RoadGraph::Lane& l = graph_.lanes[lane];
    float s = std::uniform_real_distribution<float>(6, l.length() - 10)(rng_);
    Vec2 p = l.at(s);
    if (seen(p) || !clearAt(p, kSpawnClear)) continue;
    putOn(*free, {lane}, s);
    ++counts_.spawned;
    return;
  }
}

void Traffic::putOn(Car& c, std::vector<int> route, float s) {
  Vec2 dir;
  Vec2 p = graph_.lanes[route.front()].at(s, &dir);
  c.route = std::move(route);
  c.s = s;
  extendRoute(c);
  c.obj->setPosition(Vec3(p.x, kRestY, p.y));
  c.obj->setRotation(glm::angleAxis(std::atan2(dir.x, dir.y), Vec3(0, 1, 0)));
  c.obj->show();
  c.cc->pedals = {0, 1, 0};
  c.active = c.used = true;
  c.placed = false;
  c.holding = -1;
  c.signalled = -1;
  c.cc->indicators.set(Signal::Off);
  c.arrival = -1;
  c.stood = c.waited = 0;
  c.stopCounted = c.jammed = c.unresolvedCounted = c.backing = false;
  c.sinceBack = kBackOffEvery;
  c.passing = c.returning = false;
  c.pos = c.last = p;
  c.fwd = dir;
  c.speed = 0;
}

bool Traffic::place(std::size_t car, const std::vector<std::string>& lanes, float s) {
  if (car >= pool_.size() || lanes.empty()) return false;
  std::vector<int> route;
  for (auto& name : lanes) {
    auto it = std::find_if(graph_.lanes.begin(), graph_.lanes.end(), [&](const RoadGraph::Lane& l) { return l.name == name; });
    if (it == graph_.lanes.end()) return false;
    route.push_back(int(it - graph_.lanes.begin()));
  }
  putOn(*pool_[car], std::move(route), s);
  pool_[car]->placed = true;
  return true;
}

double Traffic::metres(std::size_t car) const { return car < pool_.size() ? pool_[car]->metres : 0; }

void Traffic::retire(Car& c) {
  c.active = false;
  c.holding = -1;
  c.cc->pedals = {0, 1, 0};
  c.obj->hide();
  ++counts_.retired;
}

void Traffic::extendRoute(Car& c) {
  std::vector<int> fresh;
  while (c.route.size() < kRouteLanes) {
    const auto& next = graph_.lanes[c.route.back()].next;
    if (next.empty()) break;
    // Not round a roundabout twice: a way on the route takes already is left while another is open.
    fresh.clear();
    for (int n : next)
      if (std::find(c.route.begin(), c.route.end(), n) == c.route.end()) fresh.push_back(n);
    // Not towards the player's car standing in its lane, where another way is open.
    if (!blockedLanes_.empty()) {
      std::vector<int> open;
      for (int n : fresh.empty() ? next : fresh)
        if (!leadsToBlocked(n)) open.push_back(n);
      if (!open.empty()) fresh = open;
    }
    const auto& ways = fresh.empty() ? next : fresh;
    c.route.push_back(ways[std::uniform_int_distribution<std::size_t>(0, ways.size() - 1)(rng_)]);
  }
}

bool Traffic::blocked(int lane) const {
  return std::find(blockedLanes_.begin(), blockedLanes_.end(), lane) != blockedLanes_.end();
}

// Whether lane `n`, or the lanes it can only lead on to, passes the player's car standing.
bool Traffic::leadsToBlocked(int n) const {
  for (int depth = 0; depth < 4; ++depth) {
    if (blocked(n)) return true;
    if (graph_.lanes[n].next.size() != 1) return false;
    n = graph_.lanes[n].next[0];
  }
  return false;
}

// A car whose route leads to the player's car standing in its lane takes another way at the
// last place before it where it still may: a junction it has not been let into, or a way off a
// roundabout's ring.
void Traffic::wayRound(Car& c) {
  std::size_t to = 1;
  while (to < c.route.size() && !blocked(c.route[to])) ++to;
  if (to >= c.route.size()) return;
  for (std::size_t k = to; k >= 1; --k) {
    const int lane = c.route[k];
    // Gone into it, or let in: too late to change.
    if (lane == c.holding || (int(k) == c.entryAt && c.mayEnter)) return;
    if (k == 1 && graph_.lanes[c.route[0]].length() - c.s < 6) return;  // too near the fork to turn off
    for (int n : graph_.lanes[c.route[k - 1]].next)
      if (n != lane && !leadsToBlocked(n)) {
        c.route.resize(k);
        c.route.push_back(n);
        extendRoute(c);
        return;
      }
  }
}

// Where the car is along its route; a lane left behind is dropped (and a junction with it).
void Traffic::advance(Car& c) {
  const Object& o = *c.obj;
  c.pos = flat(o.position());
  Vec2 f = flat(o.rotation() * Vec3(0, 0, 1));
  c.fwd = glm::length(f) > 0 ? glm::normalize(f) : Vec2(0, 1);
  c.speed = glm::dot(flat(c.body->velocity), c.fwd);
  c.metres += glm::length(c.pos - c.last);
  c.last = c.pos;
  c.s = graph_.lanes[c.route[0]].project(c.pos);
  c.over = 0;
  while (c.route.size() > 1 && c.s >= graph_.lanes[c.route[0]].length() - 0.01f) {
    // Into a junction only once it has gone in: a car that rolls past its stop point still
    // waits there, so far past it.
    const auto& next = graph_.lanes[c.route[1]];
    if (next.junction >= 0 && c.route[1] != c.holding) {
      c.over = next.project(c.pos);
      break;
    }
    if (c.route[0] == c.holding) c.holding = -1;
    c.route.erase(c.route.begin());
    c.s = graph_.lanes[c.route[0]].project(c.pos);
  }
  extendRoute(c);
}

// ---- the path ahead of a car ----

struct Traffic::Plan {
  const RoadGraph& g;
  const Car& c;
  // The point `d` metres ahead along the route, and the direction there.
  Vec2 at(float d, Vec2* dir = nullptr) const {
    float s = c.s + d;
    for (std::size_t k = 0; k < c.route.size(); ++k) {
      const auto& l = g.lanes[c.route[k]];
      if (s <= l.length() || k + 1 == c.route.size()) return l.at(s, dir);
      s -= l.length();
    }
    return c.pos;
  }
  // Metres ahead along the route to the point nearest `p`, within `reach`, if `p` is within
  // `side` metres of it.
  bool ahead(Vec2 p, float reach, float side, float& d) const {
    float base = -c.s;
    bool found = false;
    float best = side;
    for (std::size_t k = 0; k < c.route.size() && base < reach; ++k) {
      const auto& l = g.lanes[c.route[k]];
      float off = 0;
      float s = l.project(p, &off);
      float at = base + s;
      if (off < best && at > 0.5f && at < reach) {
        best = off;
        d = at;
        found = true;
      }
      base += l.length();
    }
    return found;
  }
  // The lane of the route the point `d` metres ahead is on.
  int laneAt(float d) const {
    float s = c.s + d;
    for (std::size_t k = 0; k < c.route.size(); ++k) {
      const auto& l = g.lanes[c.route[k]];
      if (s <= l.length() || k + 1 == c.route.size()) return c.route[k];
      s -= l.length();
    }
    return c.route.back();
  }
  // Metres from the car's centre to the start of route[k].
  float toLane(std::size_t k) const {
    float base = -c.s;
    for (std::size_t i = 0; i < k; ++i) base += g.lanes[c.route[i]].length();
    return base;
  }
};

// ---- taking turns at junctions ----

// The player's car as the junctions see it.
struct Traffic::PlayerSeen {
  const Object* obj = nullptr;
  Vec2 pos{1e9f};
  float speed = 0;  // m/s
  Vec2 forward{0, 1};
  bool queued = false;  // behind a traffic car in its lane: it goes nowhere before that car
};

Traffic::PlayerSeen Traffic::seePlayer() const {
  PlayerSeen p;
  p.obj = Player.ptr();
  if (!p.obj) return p;
  p.pos = flat(p.obj->position());
  const Body* pb = p.obj->get<Body>();
  p.speed = pb ? glm::length(flat(pb->velocity)) : 0.0f;
  p.forward = flat(p.obj->rotation() * Vec3(0, 0, 1));
  for (auto& o : pool_) {
    if (!o->active) continue;
    Vec2 d = o->pos - p.pos;
    float along = glm::dot(d, glm::normalize(p.forward));
    if (along > 0 && along < kQueuedBehind && std::abs(glm::dot(d, Vec2(p.forward.y, -p.forward.x))) < kInLane)
      p.queued = true;
  }
  return p;
}

// Each car's next junction within reach, and what its way in shows; the cars that want one.
std::vector<Traffic::Car*> Traffic::findEntries() {
  std::vector<Car*> wanting;
  for (auto& up : pool_) {
    Car& c = *up;
    c.entryAt = -1;
    const bool wasLetIn = c.mayEnter;
    c.mayEnter = false;
    c.waitsForRoom = false;
    c.committed = false;
    c.redAhead = c.atLight = false;
    if (!c.active) continue;
    Plan plan{graph_, c};
    for (std::size_t k = 0; k < c.route.size(); ++k) {
      const auto& l = graph_.lanes[c.route[k]];
      if (l.junction < 0 || c.route[k] == c.holding) continue;
      float d = plan.toLane(k) - (k == 1 ? c.over : 0.0f);
      if (d > kQueueReach) break;
      if (k == 0) {  // already on it (put there, or past the line unasked): it has gone in
        c.holding = c.route[0];
        continue;
      }
      c.entryAt = int(k);
      c.toEntry = d;
      break;
    }
    if (c.entryAt < 0) {
      c.arrival = -1;
      continue;
    }
    const auto& approach = graph_.lanes[c.route[c.entryAt - 1]];
    // Queued for a light: what it waits for is the light, whatever it shows now.
    if (approach.control == RoadGraph::Control::Light) {
      c.redAhead = lit(approach.light, Red) || lit(approach.light, Yellow);
      c.atLight = true;
    }
    if (c.toEntry < kArrivedWithin && c.arrival < 0) c.arrival = clock_;
    // Let in, and too near the line to stop short of it gently: it goes on, and the others wait.
    const float nose = c.toEntry + kNoseToLine;
    c.committed = wasLetIn && c.speed * c.speed / (2 * drive::kComfortBrake) > nose - kCommitSlack;
    wanting.push_back(&c);
  }
  return wanting;
}

// The lights' greens: how long each has shown, and how long the last one lasted.
void Traffic::timeGreens(float dt) {
  for (auto& [light, seenIt] : lightTimes_) {
    bool g = lit(light, Green);
    if (g && !seenIt.green) seenIt.since = 0;
    if (!g && seenIt.green && seenIt.since > kShortestGreen) seenIt.greenLasts = seenIt.since;
    seenIt.green = g;
    seenIt.since += dt;
  }
}

// Who goes first: a jammed car, then the ways in with the way, then give-way, then stop.
int Traffic::priority(const Car& c) const {
  if (c.jammed) return -1;
  switch (graph_.lanes[c.route[c.entryAt - 1]].control) {
    case RoadGraph::Control::GiveWay: return 1;
    case RoadGraph::Control::Stop: return 2;
    default: return 0;
  }
}

bool Traffic::conflicts(int lane, int other) const {
  const auto& l = graph_.lanes[lane];
  return std::find(l.conflicts.begin(), l.conflicts.end(), other) != l.conflicts.end();
}

// What the way in asks: at a light, a green lasting until the car is over the line; at a stop
// sign, a stand first.
bool Traffic::wayInAllows(const Car& c) {
  const auto& approach = graph_.lanes[c.route[c.entryAt - 1]];
  switch (approach.control) {
    case RoadGraph::Control::Light: {
      auto& t = lightTimes_[approach.light];
      // Seconds to the line, pulling away at kPullAway from where it is, after a moment's
      // reaction.
      const float nose = c.toEntry + kNoseToLine;
      float v = std::max(c.speed, 0.0f);
      float toLine = (std::sqrt(v * v + 2 * kPullAway * std::max(0.0f, nose)) - v) / kPullAway + kReaction;
      return lit(approach.light, Green) && t.since + toLine < t.greenLasts - kGreenSpare;
    }
    case RoadGraph::Control::Stop: return c.stood >= kStopSignWait;
    default: return true;
  }
}

// Give way: to a car with the way whose path crosses this one, coming or waiting to go (not
// one held at red).
bool Traffic::givesWay(const Car& c, const std::vector<Car*>& wanting) const {
  const int lane = c.route[c.entryAt];
  const int junction = graph_.lanes[lane].junction;
  for (const Car* other : wanting) {
    if (other == &c || priority(*other) >= priority(c)) continue;
    const int theirs = other->route[other->entryAt];
    if (graph_.lanes[theirs].junction != junction || !conflicts(lane, theirs)) continue;
    float theirNose = other->toEntry + kNoseToLine;
    // One waiting at its line for room past the junction goes nowhere yet.
    if (theirNose < kGiveWayReach && (other->mayEnter || (!other->redAhead && !other->waitsForRoom &&
                                                           (other->speed > kMoving || theirNose < kAtTheLine))))
      return true;
  }
  return false;
}

// The player's car in the junction, or coming into it, unless it is behind this car.
bool Traffic::playerInTheWay(const Car& c, const PlayerSeen& p) const {
  const auto& l = graph_.lanes[c.route[c.entryAt]];
  const auto& junction = graph_.junctions[l.junction];
  bool behind = glm::dot(p.pos - c.pos, c.fwd) < 0 && std::abs(glm::dot(p.pos - c.pos, Vec2(c.fwd.y, -c.fwd.x))) < kInLane;
  bool inside = junction.contains(p.pos, kInJunction);
  // Stood a while in it (as on a roundabout's ring): only in the way of a path beside it;
  // one on the ring beyond is an obstacle there, as any standing car.
  if (inside && playerStill_ > kPlayerStands) {
    float off = 0;
    l.project(p.pos, &off);
    inside = off < kInLane + kBesidePath;
  }
  Vec2 toCentre = junction.centre() - p.pos;
  // Coming: near enough to be there within a few seconds, facing it, stopped only a moment
  // (it may go at any moment). One that has stood a while is an obstacle in its lane, as a
  // car waiting in its queue: it gives way when it goes.
  bool coming = junction.contains(p.pos, kComingReach + kComingWithin * p.speed) && glm::dot(p.forward, toCentre) > 0 &&
                !p.queued && playerStill_ < kPlayerStands;
  return !behind && (inside || coming);
}

void Traffic::decideJunctions(float dt) {
  const PlayerSeen player = seePlayer();
  std::vector<Car*> wanting = findEntries();
  timeGreens(dt);
  // The cars let in first are those already committed, then by priority, then by arrival.
  std::sort(wanting.begin(), wanting.end(), [&](const Car* a, const Car* b) {
    if (a->committed != b->committed) return a->committed;
    int ra = priority(*a), rb = priority(*b);
    if (ra != rb) return ra < rb;
    float ta = a->arrival < 0 ? 1e9f : a->arrival, tb = b->arrival < 0 ? 1e9f : b->arrival;
    if (ta != tb) return ta < tb;
    return a < b;
  });

  std::vector<int> taken;  // junction lanes held, or given this step
  for (auto& c : pool_)
    if (c->active && c->holding >= 0) taken.push_back(c->holding);
  // The lanes of a car passing an obstacle in them: no car is let onto them towards it.
  std::vector<int> passedIn;
  for (auto& c : pool_)
    if (c->active && c->passing && !c->returning && c->passLane >= 0) passedIn.push_back(c->passLane);
  auto towardsPasser = [&](int lane) {
    for (int n : graph_.lanes[lane].next)
      if (std::find(passedIn.begin(), passedIn.end(), n) != passedIn.end()) return true;
    return false;
  };

  // In that order, each car is let in if nothing it must wait for is there.
  for (Car* cp : wanting) {
    Car& c = *cp;
    const int lane = c.route[c.entryAt];
    const auto& l = graph_.lanes[lane];
    if (c.committed) {
      c.mayEnter = true;
      taken.push_back(lane);
      continue;
    }
    bool ok = wayInAllows(c);
    if (ok && priority(c) > 0 && givesWay(c, wanting)) ok = false;
    // Onto a lane with the way (a roundabout's ring): only if no car on it comes to where this
    // one joins within a safe gap of this one getting there.
    if (ok)
      for (int k : l.conflicts)
        if (graph_.lanes[k].junction < 0 && !mergeClear(c, lane, k)) ok = false;
    if (towardsPasser(lane)) ok = false;
    // Nobody in the way through the junction.
    for (int t : taken)
      if (t != lane && conflicts(lane, t)) ok = false;
    if (ok && player.obj && playerInTheWay(c, player)) ok = false;
    if (ok) {
      // Onto a ring the player's car stands on: only to go round it on the outside, if clear.
      float side = 0;
      const bool round = ringPassClear(c, side);
      ok = roomBeyond(c, player.obj && !round ? &player.pos : nullptr, player.speed);
      c.waitsForRoom = !ok && c.speed < kMoving;
      if (ok && round) startPass(c, -1, side);
    }
    c.mayEnter = ok;
    if (ok) taken.push_back(lane);
  }
}

// Whether no car on the lane `ring` (with the way) reaches its end, where the junction's lane
// `lane` joins it, within a safe gap of car `c` getting there along `lane`.
bool Traffic::mergeClear(const Car& c, int lane, int ring) const {
  const float toJoin = std::max(0.0f, c.toEntry) + graph_.lanes[lane].length();
  const float v = std::max(c.speed, 0.0f);
  // Pulling away from a stand, or slowed for the way on's bend: the longer.
  const float myTime = std::max((std::sqrt(v * v + 2 * kPullAway * toJoin) - v) / kPullAway, toJoin / kEntryPace);
  for (auto& o : pool_) {
    if (o.get() == &c || !o->active) continue;
    Plan plan{graph_, *o};
    for (std::size_t k = 0; k < o->route.size(); ++k) {
      if (o->route[k] != ring) continue;
      const float d = plan.toLane(k) + graph_.lanes[ring].length();
      // By the time this car is there, the other must still be a car's clearance and the time
      // gap (and a margin) behind.
      if (d >= 0 && (d < kMergeClear || d < kClearance + std::max(o->speed, 0.0f) * (myTime + kTimeGap + 0.5f)))
        return false;
      break;
    }
  }
  return true;
}

// Room past the junction for car `c`: no car standing on the lanes of its way through (a
// roundabout's ring and its way out), and on the road beyond room for it behind the first car
// standing there, after the cars already going that way.
bool Traffic::roomBeyond(const Car& c, const Vec2* playerPos, float playerSpeed) const {
  for (std::size_t k = c.entryAt + 1; k < c.route.size(); ++k) {
    const int laneIndex = c.route[k];
    const auto& lane = graph_.lanes[laneIndex];
    const bool road = lane.length() > kThroughLane;
    float firstStanding = 1e9f;
    auto look = [&](Vec2 p, float v) {
      float off = 0;
      float s = lane.project(p, &off);
      if (off < kInLane && v < 2.5f && s > 0.01f && (road || s < lane.length() - 0.01f))
        firstStanding = std::min(firstStanding, s);
    };
    for (auto& o : pool_)
      if (o.get() != &c && o->active) look(o->pos, o->speed);
    if (playerPos) look(*playerPos, playerSpeed);
    if (!road) {
      if (firstStanding < 1e9f) return false;
      continue;
    }
    int sameWay = 0;
    for (auto& o : pool_)
      if (o.get() != &c && o->active && headedOnto(*o, laneIndex)) ++sameWay;
    return firstStanding >= kExitRoom + kCarLength * float(sameWay);
  }
  return true;
}

// Whether car `o` has gone into a junction whose way through leads it onto the road `road`.
bool Traffic::headedOnto(const Car& o, int road) const {
  std::size_t i = 0;
  if (o.holding >= 0)
    while (i < o.route.size() && o.route[i] != o.holding) ++i;
  for (; i < o.route.size(); ++i) {
    if (o.route[i] == road) return i > 0;
    if (graph_.lanes[o.route[i]].length() > kThroughLane) return false;
  }
  return false;
}

// Whether the road behind car `c` is clear for it to back off along.
bool Traffic::clearBehind(const Car& c) const {
  if (c.s < kBackOff + 1) return false;  // no more of its lane behind it
  auto inTheWay = [&](Vec2 p) {
    const InFrame at = inFrameOf(c.pos, c.fwd, p);
    return at.front < 0 && -at.front < kBackOff + kClearance && at.side < kInLane + 0.5f;
  };
  for (auto& o : pool_)
    if (o.get() != &c && o->active && inTheWay(o->pos)) return false;
  if (const Object* player = Player.ptr(); player && inTheWay(flat(player->position()))) return false;
  return true;
}

// ---- passing a standing obstacle ----

// The lane beside car `c`'s, driven the other way, and how far to the side of its own lane it
// runs (signed along across() of the way); -1 for none.
int Traffic::otherLane(const Car& c, float& side) const {
  const auto& own = graph_.lanes[c.route[0]];
  Vec2 dir;
  const Vec2 here = own.at(c.s, &dir);
  for (float sign : {1.0f, -1.0f}) {
    const Vec2 q = here + across(dir) * (4.0f * sign);
    for (std::size_t i = 0; i < graph_.lanes.size(); ++i) {
      const auto& l = graph_.lanes[i];
      if (l.junction >= 0 || l.length() <= kThroughLane) continue;
      float off = 0;
      Vec2 theirs;
      const float s = l.project(q, &off);
      l.at(s, &theirs);
      if (off < 1.5f && glm::dot(theirs, dir) < -0.8f) {
        side = glm::dot(l.at(s) - here, across(dir));
        return int(i);
      }
    }
  }
  return -1;
}

// Whether car `c`, standing `d` metres behind the player's car standing in its lane, passes it
// now (and if so the pass is begun): back in its lane before any junction but the one at its
// lane's end, its own lane clear up to there, and no car on the other lane (nor let onto it) near
// enough to meet it before the pass is done. Too close to pull out, it backs off first. On a
// roundabout's ring, round the ring's outside.
bool Traffic::mayPass(Car& c, float d) {
  if (!playerBlocks_ || c.speed > 1 || d > kPassReach) return false;
  for (auto& o : pool_)
    if (o->active && o->passing) return false;  // one at a time
  const auto& own = graph_.lanes[c.route[0]];
  const float end = d + kPassBeyond;  // metres ahead it is back in its lane
  if (ringLane(c.route[0])) {
    float side = 0;
    if (!ringPassClear(c, side)) return false;
    startPass(c, -1, side);
    return true;
  }
  if (own.junction >= 0) return false;
  float side = 0;
  const int other = otherLane(c, side);
  if (other < 0) return false;
  // Past its own lane's end, the pass may go on only through the junction there, straight on
  // or turning away from the obstacle, never across its nose: another way through is taken
  // for that where there is one.
  const bool throughJunction = c.s + end + kClearance > own.length();
  if (throughJunction) {
    if (c.route.size() < 3 || graph_.lanes[c.route[1]].junction < 0 || (c.entryAt == 1 && c.mayEnter)) return false;
    auto acrossNose = [&](int lane) {
      const auto& l = graph_.lanes[lane];
      Vec2 from, to;
      l.at(0, &from);
      l.at(l.length(), &to);
      return glm::dot(to, across(from)) * (side > 0 ? 1.0f : -1.0f) < -0.3f;
    };
    if (acrossNose(c.route[1])) {
      const auto& ways = own.next;
      auto it = std::find_if(ways.begin(), ways.end(), [&](int n) { return !acrossNose(n); });
      if (it == ways.end()) return false;
      c.route.resize(1);
      c.route.push_back(*it);
      extendRoute(c);
    }
    if (c.s + end > own.length() + graph_.lanes[c.route[1]].length()) return false;
  }
  Plan plan{graph_, c};
  for (auto& o : pool_) {
    float at = 0;
    if (o.get() != &c && o->active && plan.ahead(o->pos, end + kClearance + 2, kInLane + 0.5f, at)) return false;
  }
  const auto& lane = graph_.lanes[other];
  const float from = lane.project(c.pos);  // the other lane's metres where the pass starts
  // Out, by, and back at kPassSpeed from a stand, and a margin; and a wait at the junction's line.
  const float takes = end / kPassSpeed + 4 + (throughJunction ? 6.0f : 0.0f);
  for (auto& o : pool_) {
    if (o.get() == &c || !o->active) continue;
    Plan theirs{graph_, *o};
    for (std::size_t k = 0; k < o->route.size(); ++k) {
      if (o->route[k] != other) continue;
      // One not yet let into the junction before the other lane waits there while the pass
      // is on (none is let onto it towards the passing car).
      if (k > 0) {
        const int before = o->route[k - 1];
        if (graph_.lanes[before].junction >= 0 && before != o->holding && !(o->entryAt == int(k) - 1 && o->mayEnter)) break;
      }
      const float toStart = theirs.toLane(k) + from;  // metres it drives to where the pass starts
      if (toStart > -kClearance && toStart < kClearance + kCruise * (takes + kTimeGap)) return false;
      break;
    }
  }
  if (d < kClearance + 4) {
    // Too close to pull out round it: back off first, if the road behind is clear.
    if (clearBehind(c)) {
      c.backing = true;
      c.backFrom = c.pos;
      c.backClock = 0;
    }
    return false;
  }
  startPass(c, other, side);
  return true;
}

void Traffic::startPass(Car& c, int other, float side) {
  c.passing = true;
  c.returning = false;
  c.passLane = other;
  c.passSide = side;
  c.passClock = 0;
}

bool Traffic::ringLane(int lane) const {
  const auto& l = graph_.lanes[lane];
  return l.junction < 0 && l.length() <= kThroughLane;
}

// Whether car `c` may go round the player's car standing on a roundabout's ring ahead of it, on
// the ring's outside (`side` metres across its way): no other car passing, none going onto the
// ring near it, and no car standing on the ring in front of it up to where the pass ends.
bool Traffic::ringPassClear(const Car& c, float& side) const {
  if (!playerBlocks_ || blockedLane_ < 0 || !ringLane(blockedLane_)) return false;
  if (std::find(c.route.begin(), c.route.end(), blockedLane_) == c.route.end()) return false;
  const Vec2 at = flat(Player.ptr()->position());
  Plan plan{graph_, c};
  float d = 0;
  if (!plan.ahead(at, kReadAhead, kInLane + 1.5f, d) || d > kPassReach + 10) return false;
  for (auto& o : pool_)
    if (o.get() != &c && o->active && o->passing) return false;
  // The ring turns one way: its outside is the other.
  const auto& ring = graph_.lanes[blockedLane_];
  const float sp = ring.project(at);
  Vec2 before, after;
  ring.at(sp - 3, &before);
  ring.at(sp + 3, &after);
  side = glm::dot(after, across(before)) > 0 ? -3.5f : 3.5f;
  // No car going onto the ring beside the pass, nor on the ring ahead of the player's car.
  for (auto& o : pool_) {
    if (o.get() == &c || !o->active) continue;
    if (o->holding >= 0 || (o->entryAt > 0 && o->mayEnter)) {
      const int in = o->holding >= 0 ? o->holding : o->route[o->entryAt];
      for (int n : graph_.lanes[in].next)
        if (ringLane(n) && graph_.lanes[in].junction >= 0) return false;
    }
    float ahead = 0;
    if (plan.ahead(o->pos, d + kPassBeyond + kClearance, kInLane + 0.5f, ahead) && ahead > d - 3) return false;
  }
  return true;
}

// ---- driving one car ----

void Traffic::driveCar(Car& c, float dt) {
  if (c.backing) {
    // Straight back at a walking pace, until far enough or something comes up behind.
    c.backClock += dt;
    if (glm::length(c.pos - c.backFrom) >= kBackOff || c.backClock > kBackOffFor || !clearBehind(c)) {
      c.backing = false;
    } else {
      c.cc->pedals = -c.speed < kBackSpeed ? Pedals{-0.5f, 0, 0} : Pedals{0, 0.3f, 0};
      return;
    }
  }
  Plan plan{graph_, c};
  const Object* player = Player.ptr();
  const Vec2 playerPos = player ? flat(player->position()) : Vec2(1e9f);
  if (c.passing) {
    // Back in its lane once well past the obstacle (or the pass takes too long), and done once
    // there.
    c.passClock += dt;
    const InFrame at = inFrameOf(c.pos, c.fwd, playerPos);
    if (!c.returning && (at.front < -kPassBeyond || c.passClock > kPassFor)) c.returning = true;
    float off = 0;
    graph_.lanes[c.route[0]].project(c.pos, &off);
    if (c.returning && off < 0.6f) c.passing = false;
  }
  DriverControls ctl;
  Vec2 aimDir;
  Vec2 aim = plan.at(drive::aimDistance(c.speed), &aimDir);
  // Out to the side while passing; round a ring, only once on the ring.
  if (c.passing && !c.returning && (c.passLane >= 0 || ringLane(plan.laneAt(drive::aimDistance(c.speed)))))
    aim += across(aimDir) * c.passSide;
  ctl.steer = drive::steerTowards(c.pos, c.fwd, aim, c.cc->maxSteerDegrees);

  float target = kCruise;
  for (float d = 0; d <= kReadAhead; d += 2)
    target = std::min(target, drive::speedBefore(drive::bendSpeed(drive::curvature(plan, d), kCruise), d));
  float stopAt = 1e9f;  // metres ahead the car's centre must stop by
  bool forRed = false;

  // Indicators on for a junction lane that turns, from a little before it; the car's own turn
  // cancels them.
  if (c.entryAt > 0 && c.toEntry < kSignalBefore) {
    const int lane = c.route[c.entryAt];
    const Signal way = graph_.lanes[lane].turn();
    if (way == Signal::Off) c.signalled = -1;
    else if (c.signalled != lane) {
      c.signalled = lane;
      c.cc->indicators.set(way);
    }
  }

  // The junction ahead, if it may not go in yet; crossing its line is the point of no return.
  if (c.entryAt > 0) {
    const auto& approach = graph_.lanes[c.route[c.entryAt - 1]];
    const float nose = c.toEntry + kNoseToLine;
    if (!c.mayEnter) {
      stopAt = std::min(stopAt, c.toEntry);
      forRed = c.redAhead;
    }
    if (c.speed < kStandstill && nose < 1.5f) {
      c.stood += dt;
      bool counted = approach.control == RoadGraph::Control::Stop || (approach.control == RoadGraph::Control::Light && c.redAhead);
      if (counted && !c.stopCounted) {
        ++c.stops;
        c.stopCounted = true;
      }
    }
    if (c.mayEnter && nose <= 0.05f) {
      // Over the line: it has gone in.
      if (approach.control == RoadGraph::Control::Light && lit(approach.light, Red)) ++counts_.redRun;
      if (approach.control == RoadGraph::Control::Stop && c.stood < kStopSignWait) ++counts_.stopRun;
      c.holding = c.route[c.entryAt];
      c.stood = 0;
      c.stopCounted = false;
      c.arrival = -1;
    } else if (!c.mayEnter && nose <= -0.5f && approach.control == RoadGraph::Control::Light &&
               lit(approach.light, Red) && !c.stopCounted) {
      // Stopped over the line at red.
      ++counts_.redRun;
      c.stopCounted = true;
    }
  }

  // Cars in the way: the traffic, and the player's car with more room.
  auto keepBehind = [&](Vec2 p, float clearance, float side) {
    if (glm::length(p - c.pos) > kReadAhead + 5) return;
    float d = 0;
    if (!plan.ahead(p, kReadAhead, side, d)) return;
    stopAt = std::min(stopAt, d - clearance);
    target = std::min(target, std::max(0.0f, d - clearance) / kTimeGap);
  };
  // A car going the same way close in front of the bumper, though off the path ahead (both
  // cutting a bend on a way out): the lane test alone can miss it.
  auto closeAhead = [&](const Car& o) {
    const InFrame at = inFrameOf(c.pos, c.fwd, o.pos);
    if (at.front > 1 && at.front < kClearance + 2 && at.side < kCloseSide && glm::dot(o.fwd, c.fwd) > 0.7f)
      stopAt = std::min(stopAt, at.front - kClearance);
  };
  // Out of its lane, any car close in front, whichever way it goes, is in the way.
  auto inFrontWhilePassing = [&](Vec2 p) {
    const InFrame at = inFrameOf(c.pos, c.fwd, p);
    if (at.front > 1 && at.front < kClearance + 6 && at.side < kCloseSide) stopAt = std::min(stopAt, at.front - kClearance);
  };
  for (auto& o : pool_)
    if (o.get() != &c && o->active) {
      keepBehind(o->pos, kClearance, kInLane);
      closeAhead(*o);
      if (c.passing) inFrontWhilePassing(o->pos);
    }
  if (player) {
    if (c.passing) {
      // Beside the obstacle: never closer to it than a car's width and a margin, judged in the
      // car's own frame.
      const InFrame at = inFrameOf(c.pos, c.fwd, playerPos);
      if (at.front > -5 && at.front < kClearance + 2 && at.side < kPassSide) stopAt = std::min(stopAt, std::max(0.0f, at.front - 5.5f));
      target = std::min(target, kPassSpeed);
    } else {
      const float before = stopAt;
      // Further back from one standing, for room to pull out round it.
      keepBehind(playerPos, kClearance + (playerStill_ > kStandsBehind ? 5.0f : 1.0f), kInLane + 1.5f);
      float d = 0;
      if (stopAt < before && plan.ahead(playerPos, kPassReach, kInLane + 1.5f, d) && mayPass(c, d)) {
        stopAt = before;  // out past it, at a walking pace
        target = std::min(target, kPassSpeed);
      }
    }
  }

  // People at or on a crossing ahead: stopped for short of its stripes.
  for (ObjectId id : crossings_) {
    const Object* o = world().objectById(id);
    const Crossing* crossing = o ? o->get<Crossing>() : nullptr;
    float d = 0;
    if (!crossing || !plan.ahead(flat(o->position()), kReadAhead, kCrossingSide, d)) continue;
    const float edge = d - crossing->depth / 2;
    if (crossing->zebra()) target = std::min(target, drive::speedBefore(kZebraSpeed, edge));
    if (crossing->owedTheWay() && edge - drive::kNose > -0.5f) stopAt = std::min(stopAt, edge - drive::kNose - 1.0f);
  }

  target = std::min(target, drive::speedBefore(0, stopAt - 0.5f));
  if (stopAt <= 0.5f) target = 0;
  drive::pedalsFor(target, c.speed, ctl);
  c.cc->pedals = {ctl.throttle, ctl.brake, ctl.steer};

  // Standing with no red light ahead: a jam after a while, resolved once the car has gone on
  // past where it stood.
  if (std::abs(c.speed) < 0.5f && !(forRed || c.atLight)) {
    c.waited += dt;
    c.sinceBack += dt;
  } else if (c.speed > 1 && (!c.jammed || glm::dot(c.pos - c.jamAt, c.fwd) > 1)) {
    c.waited = 0;
    c.jammed = false;
    c.sinceBack = kBackOffEvery;
  }
  if (c.waited > kJamAfter && !c.jammed) {
    c.jammed = true;
    c.jamAt = c.pos;
    ++counts_.jams;
    world().emit("jam", c.obj->name());
  }
  // Where the player sees it, it cannot be taken away: it backs off a little, if the road behind
  // is clear, and tries again.
  if (c.jammed && c.sinceBack >= kBackOffEvery && std::abs(c.speed) < 0.5f && seen(c.pos) && clearBehind(c)) {
    c.backing = true;
    c.backFrom = c.pos;
    c.backClock = c.sinceBack = 0;
  }
  if (c.jammed && c.waited > kUnresolvedAfter && !c.unresolvedCounted) {
    c.unresolvedCounted = true;
    ++counts_.unresolved;
  }
}

void Traffic::fixedUpdate() {
  const float dt = float(ticksToSeconds(world().fixedStep()));
  clock_ += dt;
  if ((settingClock_ += dt) > 1) {
    settingClock_ = 0;
    readSetting();
  }
  for (auto& c : pool_)
    if (c->active) {
      if (!c->obj->shownSelf()) {
        c->active = false;
        continue;
      }
      advance(*c);
    }
  // A jammed car goes as soon as the player cannot see it; so does one too many.
  int n = driving();
  for (auto& c : pool_) {
    if (!c->active || seen(c->pos)) continue;
    if (c->jammed || (n > wanted_ && c->holding < 0 && !c->placed)) {
      retire(*c);
      --n;
    }
  }
  if (n < wanted_ && std::fmod(clock_, kSpawnEvery) < dt) spawnOne();
  playerBlocks_ = false;
  if (const Object* player = Player.ptr()) {
    const Body* pb = player->get<Body>();
    playerStill_ = pb && glm::length(pb->velocity) < kStandstill ? playerStill_ + dt : 0;
    // Stood a while, and not waiting for traffic (a car close in front in its lane, or a red
    // light at its line): an obstacle the cars behind go round.
    if (playerStill_ > kPassAfter) {
      const Vec2 at = flat(player->position());
      Vec2 f = flat(player->rotation() * Vec3(0, 0, 1));
      f = glm::length(f) > 0 ? glm::normalize(f) : Vec2(0, 1);
      bool waits = false;
      for (auto& o : pool_) {
        const InFrame in = inFrameOf(at, f, o->pos);
        if (o->active && in.front > 0 && in.front < 12 && in.side < kInLane) waits = true;
      }
      for (auto& l : graph_.lanes) {
        if (l.control == RoadGraph::Control::None || l.control == RoadGraph::Control::Priority || waits) continue;
        float off = 0;
        Vec2 dir;
        const float s = l.project(at, &off);
        l.at(s, &dir);
        if (off > kInLane || glm::dot(dir, f) < 0.7f || l.length() - s > 15) continue;
        // At its line: a light not green is waited for; a sign's gap may take a while to come.
        if (l.control == RoadGraph::Control::Light ? !lit(l.light, Green) : playerStill_ < 2 * kPassAfter) waits = true;
      }
      playerBlocks_ = !waits;
    }
    blockedLane_ = -1;
    blockedLanes_.clear();
    if (playerBlocks_) {
      const Vec2 at = flat(player->position());
      Vec2 f = flat(player->rotation() * Vec3(0, 0, 1));
      float best = kInLane;
      for (std::size_t i = 0; i < graph_.lanes.size(); ++i) {
        float off = 0;
        Vec2 dir;
        const auto& l = graph_.lanes[i];
        l.at(l.project(at, &off), &dir);
        if (off < best && glm::dot(dir, f) > 0.7f * glm::length(f)) {
          best = off;
          blockedLane_ = int(i);
        }
        // Any lane whose path goes by it too close, as a roundabout's way on by its mouth.
        const float s = l.project(at, &off);
        if (off < kInLane + 1.5f && s > 0.5f && s < l.length() - 0.5f) blockedLanes_.push_back(int(i));
      }
      if (blockedLane_ >= 0 && !blocked(blockedLane_)) blockedLanes_.push_back(blockedLane_);
      for (auto& c : pool_)
        if (c->active) wayRound(*c);
    }
  }
  decideJunctions(dt);
  for (auto& c : pool_)
    if (c->active) driveCar(*c, dt);
}

bool Traffic::lit(const Object* light, Lamp which) const {
  auto it = lightTimes_.find(light);
  const Object* l = it == lightTimes_.end() ? nullptr : it->second.lamps[which];
  return l && l->shownSelf();
}

Traffic::Counts Traffic::counts() const {
  Counts out = counts_;
  int hits = 0, standing = 0;
  for (auto& c : pool_)
    if (c->hits) {
      hits += c->hits->trafficHits;
      standing += c->hits->playerStandingHits;
    }
  out.trafficHits = hits / 2;
  out.playerStandingHits = standing;
  return out;
}

void Traffic::traceRun() {
  for (auto& c : pool_)
    if (c->used)
      world().emit("traffic", c->obj->name() + " " + std::to_string(int(std::lround(c->metres))) + " " +
                                  std::to_string(c->stops) + " " + std::to_string(c->hits ? c->hits->trafficHits : 0));
}

void traceTraffic(World& world) {
  world.forEachRoot([&](Object& root) {
    root.forEach([&](Object& o) {
      if (auto* t = o.get<Traffic>(); t && t->started()) t->traceRun();
    });
  });
}

void registerTraffic(ScriptRegistry& r) {
  r.add<RoadLane>("RoadLane")
      .field("next", &RoadLane::next)
      .field("control", &RoadLane::control)
      .field("light", &RoadLane::light)
      .field("junction", &RoadLane::junction)
      .field("limit", &RoadLane::limit);
  r.add<TrafficCar>("TrafficCar");
  r.add<Traffic>("Traffic").field("Graph", &Traffic::Graph).field("Cars", &Traffic::Cars).field("Player", &Traffic::Player);
}

}  // namespace kovel
