// Free drive's road graph as the game reads it, against the road it draws: every lane lies on a
// drawn road piece (or the roundabout's ring, clear of its island) with a metre of road to
// either side, joins the lanes it leads on to, and each light it names faces the drivers in that
// lane. The roundabout's ring goes round its island the way the lessons teach, and each way onto
// it gives way to the ring arriving where it joins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "driving/SpeedLimit.h"
#include "engine/FreeDriveRun.h"
#include "platform/Rendering.h"

namespace kovel {
namespace {

struct Piece {
  Vec2 centre, along;  // along: unit, the piece's length
  float halfWidth, halfLength;
};

struct Disc {
  Vec2 centre;
  float radius;
};

bool onAPiece(const std::vector<Piece>& pieces, const std::vector<Disc>& rings, const std::vector<Disc>& islands, Vec2 p) {
  for (auto& d : islands)
    if (glm::length(p - d.centre) < d.radius) return false;
  for (auto& d : rings)
    if (glm::length(p - d.centre) <= d.radius + 0.01f) return true;
  for (auto& k : pieces) {
    Vec2 d = p - k.centre;
    Vec2 across(k.along.y, -k.along.x);
    if (std::abs(glm::dot(d, across)) <= k.halfWidth + 0.01f && std::abs(glm::dot(d, k.along)) <= k.halfLength + 0.01f)
      return true;
  }
  return false;
}

TEST(RoadGraph, FreeDrivesLanesLieOnItsDrawnRoadAndJoinUp) {
  FreeDrive run;
  ASSERT_TRUE(run.open(0));
  run.session.frames(2);
  std::vector<Piece> pieces;
  std::vector<Disc> rings, islands;
  run.session.world().find("Levels/Level20")->forEach([&](Object& o) {
    const auto* m = o.get<MeshRenderer>();
    if (m && m->shape == ShapeKind::Cylinder && (m->material.texture == "asphalt.png" || m->material.texture == "grass.png")) {
      Disc d{{o.position().x, o.position().z}, m->size.x * std::abs(o.scale().x) / 2};
      (m->material.texture == "asphalt.png" ? rings : islands).push_back(d);
      return;
    }
    if (!m || !(m->shape == ShapeKind::Road || m->shape == ShapeKind::RoadCorner ||
                (m->shape == ShapeKind::Plane && m->material.texture == "asphalt.png")))
      return;
    Vec3 f = o.rotation() * Vec3(0, 0, 1);
    Vec3 size = m->size * glm::abs(o.scale());
    pieces.push_back({{o.position().x, o.position().z}, glm::normalize(Vec2(f.x, f.z)), size.x / 2, size.z / 2});
  });
  ASSERT_GE(pieces.size(), 20u);
  ASSERT_EQ(rings.size(), 1u) << "free drive has a roundabout";
  ASSERT_EQ(islands.size(), 1u);
  const RoadGraph& g = run.traffic().graph();
  ASSERT_GT(g.lanes.size(), 60u);
  for (auto& lane : g.lanes) {
    for (float s = 0; s <= lane.length(); s += 0.5f) {
      Vec2 p = lane.at(s);
      bool wide = true;
      for (Vec2 d : {Vec2(0), Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) wide = wide && onAPiece(pieces, rings, islands, p + d);
      EXPECT_TRUE(wide) << lane.name << " leaves the road at (" << p.x << ", " << p.y << ")";
      if (!wide) break;
    }
    EXPECT_FALSE(lane.next.empty()) << lane.name << " leads nowhere";
    for (int n : lane.next)
      EXPECT_LT(glm::length(g.lanes[n].points.front() - lane.points.back()), 0.01f) << lane.name << " to " << g.lanes[n].name;
    if (lane.control == RoadGraph::Control::Light) {
      ASSERT_TRUE(lane.light) << lane.name;
      Vec3 faces = lane.light->rotation() * Vec3(0, 0, 1);
      Vec2 dir;
      lane.at(lane.length(), &dir);
      EXPECT_LT(glm::dot(Vec2(faces.x, faces.z), dir), -0.9f) << lane.name << ": its light faces away";
    }
  }
}

// Round the ring the way the lessons drive it: turned right onto it, the island on the left
// (the other way round when the scene is driven on the left); and each way on gives way to the
// piece of ring that arrives where it joins.
TEST(RoadGraph, TheRoundaboutIsDrivenRoundItsIslandAndItsWaysOnGiveWay) {
  for (bool left : {false, true}) {
    FreeDrive run;
    std::string error;
    ASSERT_TRUE(run.session.command(std::string("set DriveOnLeft int ") + (left ? "1" : "0"), error)) << error;
    ASSERT_TRUE(run.open(0));
    run.session.frames(2);
    const Object* island = run.session.world().find("Levels/Level20/Roads/Island");
    ASSERT_TRUE(island);
    const Vec2 centre(island->position().x, island->position().z);
    const RoadGraph& g = run.traffic().graph();
    int ways = 0, pieces = 0;
    for (auto& lane : g.lanes) {
      if (lane.name.rfind("Ring21To", 0) == 0) {  // a piece of the ring
        ++pieces;
        Vec2 dir;
        Vec2 p = lane.at(lane.length() / 2, &dir);
        Vec2 toIsland = centre - p;
        float leftOfCar = dir.x * toIsland.y - dir.y * toIsland.x;  // > 0: the island on the car's left
        EXPECT_EQ(leftOfCar > 0, !left) << lane.name << (left ? " on the left" : "");
        EXPECT_EQ(lane.junction, -1) << lane.name << ": a car on the ring never waits to go on";
        EXPECT_EQ(lane.control, RoadGraph::Control::Priority) << lane.name << ": the ring has the way";
      }
      if (lane.name.rfind("Ring21In", 0) == 0) {  // a way on
        ++ways;
        ASSERT_EQ(lane.from.size(), 1u);
        EXPECT_EQ(g.lanes[lane.from[0]].control, RoadGraph::Control::GiveWay) << lane.name;
        ASSERT_EQ(lane.next.size(), 1u);
        bool yields = false;
        for (int k : lane.conflicts)
          yields = yields || (g.lanes[k].name.rfind("Ring21To", 0) == 0 &&
                              glm::length(g.lanes[k].points.back() - lane.points.back()) < 0.01f);
        EXPECT_TRUE(yields) << lane.name << " gives way to the ring arriving where it joins";
      }
    }
    EXPECT_EQ(ways, 3);
    EXPECT_EQ(pieces, 6);
  }
}

// Each road of the town has a limit, its lanes through junctions and round the roundabout none
// (the road's before holds there); a sign of the new limit stands at the start of every road
// whose limit differs from a road leading into it, on its drivers' verge and facing them, and no
// sign says another limit than its road's. The signs show mph where the player's units are mph.
// The player's loop meets every limit the town has.
TEST(RoadGraph, EveryRoadHasALimitSignedWhereItChanges) {
  struct Case {
    bool left, mph;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(std::string(c.left ? "left" : "right") + (c.mph ? ", mph" : ""));
    FreeDrive run;
    std::string error;
    ASSERT_TRUE(run.session.command(std::string("set DriveOnLeft int ") + (c.left ? "1" : "0"), error)) << error;
    ASSERT_TRUE(run.session.command(std::string("set SpeedUnits int ") + (c.mph ? "1" : "0"), error)) << error;
    ASSERT_TRUE(run.open(0));
    run.session.frames(2);
    const RoadGraph& g = run.traffic().graph();
    const SpeedZones zones(g);
    struct Sign {
      Vec2 at, faces;
      int kmh;
      std::string texture, name;
    };
    std::vector<Sign> signs;
    run.session.world().find("Levels/Level20")->forEach([&](Object& o) {
      if (const auto* s = o.get<LimitSign>()) {
        const Vec3 f = o.rotation() * Vec3(0, 0, 1);
        signs.push_back({{o.position().x, o.position().z}, glm::normalize(Vec2(f.x, f.z)), s->kmh,
                         o.get<MeshRenderer>()->material.texture, o.name()});
      }
    });
    for (const Sign& s : signs)
      EXPECT_EQ(s.texture, "sign_limit_" + std::to_string(signedLimit(s.kmh, c.mph)) + (c.mph ? "mph" : "") + ".png");
    // The limits of the roads that lead into lane `i`, through junctions and the ring.
    std::function<void(int, std::vector<int>&, std::vector<bool>&)> before = [&](int i, std::vector<int>& out,
                                                                                  std::vector<bool>& seen) {
      for (int f : g.lanes[i].from) {
        if (g.lanes[f].limit > 0) out.push_back(g.lanes[f].limit);
        else if (!seen[f]) {
          seen[f] = true;
          before(f, out, seen);
        }
      }
    };
    std::vector<bool> signUsed(signs.size(), false);
    for (std::size_t i = 0; i < g.lanes.size(); ++i) {
      const auto& lane = g.lanes[i];
      const bool road = lane.name.rfind("Road", 0) == 0;
      if (!road) {
        EXPECT_EQ(lane.limit, 0) << lane.name;
        continue;
      }
      EXPECT_TRUE(lane.limit == 30 || lane.limit == 40 || lane.limit == 50) << lane.name << ": " << lane.limit;
      Vec2 dir;
      const Vec2 mid = lane.at(lane.length() / 2, &dir);
      EXPECT_EQ(zones.limitAt(mid, dir), lane.limit) << lane.name;
      std::vector<int> limits;
      std::vector<bool> seen(g.lanes.size(), false);
      before(int(i), limits, seen);
      if (std::all_of(limits.begin(), limits.end(), [&](int l) { return l == lane.limit; })) continue;
      bool found = false;
      for (std::size_t k = 0; k < signs.size(); ++k) {
        const Vec2 d = signs[k].at - lane.points.front();
        const float ahead = glm::dot(d, dir), right = dir.y * d.x - dir.x * d.y;  // +x right of +z
        if (ahead < 0 || ahead > 12 || std::abs(right) > 6) continue;
        found = true;
        signUsed[k] = true;
        EXPECT_EQ(signs[k].kmh, lane.limit) << signs[k].name << " by " << lane.name;
        EXPECT_NEAR(std::abs(right), 3.2f, 0.5f) << signs[k].name << " stands on the verge";
        EXPECT_EQ(right > 0, !c.left) << signs[k].name << " on the drivers' side";
        EXPECT_LT(glm::dot(signs[k].faces, dir), -0.9f) << signs[k].name << " faces its drivers";
      }
      EXPECT_TRUE(found) << lane.name << " (" << lane.limit << " km/h) has no limit sign at its start";
    }
    for (std::size_t k = 0; k < signs.size(); ++k) EXPECT_TRUE(signUsed[k]) << signs[k].name << " stands by no change";
    std::vector<bool> met(3, false);
    const Object* route = run.session.world().find("Levels/Level20/Route");
    ASSERT_TRUE(route);
    for (std::size_t i = 1; i < route->children().size(); ++i) {
      const Vec3 a = route->children()[i - 1]->position(), b = route->children()[i]->position();
      const Vec2 d(b.x - a.x, b.z - a.z);
      if (glm::length(d) < 1) continue;
      const int l = zones.limitAt({a.x, a.z}, glm::normalize(d));
      if (l) met[std::size_t(l / 10 - 3)] = true;
    }
    EXPECT_EQ(met, std::vector<bool>(3, true)) << "the player's loop meets 30, 40 and 50";
  }
}

}  // namespace
}  // namespace kovel
