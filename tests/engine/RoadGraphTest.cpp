// Free drive's road graph as the game reads it, against the road it draws: every lane lies on a
// drawn road piece with a metre of road to either side, joins the lanes it leads on to, and each
// light it names faces the drivers in that lane.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/FreeDriveRun.h"
#include "platform/Rendering.h"

namespace kovel {
namespace {

struct Piece {
  Vec2 centre, along;  // along: unit, the piece's length
  float halfWidth, halfLength;
};

bool onAPiece(const std::vector<Piece>& pieces, Vec2 p) {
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
  run.session.world().find("Levels/Level20")->forEach([&](Object& o) {
    const auto* m = o.get<MeshRenderer>();
    if (!m || !(m->shape == ShapeKind::Road || m->shape == ShapeKind::RoadCorner ||
                (m->shape == ShapeKind::Plane && m->material.texture == "asphalt.png")))
      return;
    Vec3 f = o.rotation() * Vec3(0, 0, 1);
    Vec3 size = m->size * glm::abs(o.scale());
    pieces.push_back({{o.position().x, o.position().z}, glm::normalize(Vec2(f.x, f.z)), size.x / 2, size.z / 2});
  });
  ASSERT_GT(pieces.size(), 20u);
  const RoadGraph& g = run.traffic().graph();
  ASSERT_GT(g.lanes.size(), 60u);
  for (auto& lane : g.lanes) {
    for (float s = 0; s <= lane.length(); s += 0.5f) {
      Vec2 p = lane.at(s);
      bool wide = true;
      for (Vec2 d : {Vec2(0), Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) wide = wide && onAPiece(pieces, p + d);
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

}  // namespace
}  // namespace kovel
