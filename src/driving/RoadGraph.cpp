#include "driving/RoadGraph.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kovel {

namespace {
// Two paths through a junction closer than this (m, centre lines) cannot be driven at once: two
// cars turning sweep their corners about a metre past their lanes. (A road's two lanes are 4 m
// apart: cars going opposite ways straight through do not conflict.)
constexpr float kConflictDistance = 3.9f;

float pathGap(const RoadGraph::Lane& a, const RoadGraph::Lane& b) {
  float best = 1e9f;
  for (float s = 0; s <= a.length(); s += 0.5f) {
    float off = 0;
    b.project(a.at(s), &off);
    best = std::min(best, off);
  }
  return best;
}
}  // namespace

Vec2 RoadGraph::Lane::at(float s, Vec2* dir) const {
  s = std::clamp(s, 0.0f, length());
  std::size_t i = std::upper_bound(along.begin(), along.end(), s) - along.begin();
  i = std::clamp<std::size_t>(i, 1, along.size() - 1);
  Vec2 p0 = points[i - 1], p1 = points[i];
  float seg = along[i] - along[i - 1];
  float t = seg > 0 ? (s - along[i - 1]) / seg : 0;
  if (dir) *dir = seg > 0 ? (p1 - p0) / seg : Vec2(0, 1);
  return p0 + (p1 - p0) * t;
}

float RoadGraph::Lane::project(Vec2 p, float* off) const {
  float best = 1e9f, bestS = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    Vec2 p0 = points[i - 1], d = points[i] - p0;
    float len2 = glm::dot(d, d);
    float t = len2 > 0 ? std::clamp(glm::dot(p - p0, d) / len2, 0.0f, 1.0f) : 0;
    float dist = glm::length(p - (p0 + d * t));
    if (dist < best) {
      best = dist;
      bestS = along[i - 1] + t * (along[i] - along[i - 1]);
    }
  }
  if (off) *off = best;
  return bestS;
}

RoadGraph RoadGraph::read(const Object& root) {
  RoadGraph g;
  std::map<const Object*, int> index;
  std::vector<const RoadLane*> data;
  for (auto& c : root.children()) {
    const RoadLane* l = c->get<RoadLane>();
    if (!l) continue;
    Lane lane;
    lane.name = c->name();
    for (auto& p : c->children()) lane.points.push_back({p->position().x, p->position().z});
    if (lane.points.size() < 2) continue;
    lane.along.assign(1, 0.0f);
    for (std::size_t i = 1; i < lane.points.size(); ++i)
      lane.along.push_back(lane.along.back() + glm::length(lane.points[i] - lane.points[i - 1]));
    static const std::map<std::string, Control> kControls = {
        {"light", Control::Light}, {"stop", Control::Stop}, {"giveway", Control::GiveWay}, {"priority", Control::Priority}};
    auto k = kControls.find(l->control);
    lane.control = k == kControls.end() ? Control::None : k->second;
    lane.light = l->light.ptr();
    lane.limit = l->limit;
    if (!l->junction.empty()) {
      auto j = std::find_if(g.junctions.begin(), g.junctions.end(), [&](const Junction& x) { return x.name == l->junction; });
      if (j == g.junctions.end()) {
        g.junctions.push_back({l->junction});
        j = g.junctions.end() - 1;
      }
      lane.junction = int(j - g.junctions.begin());
      for (Vec2 p : lane.points) {
        j->low = glm::min(j->low, p);
        j->high = glm::max(j->high, p);
      }
    }
    index[c.get()] = int(g.lanes.size());
    g.lanes.push_back(std::move(lane));
    data.push_back(l);
  }
  for (std::size_t i = 0; i < g.lanes.size(); ++i)
    for (std::size_t k = 0; k < data[i]->next.size(); ++k) {
      auto it = index.find(&data[i]->next[long(k)]);
      if (it == index.end()) continue;
      g.lanes[i].next.push_back(it->second);
      g.lanes[it->second].from.push_back(int(i));
    }
  // A junction's lane that ends where another lane joins the same one (a way onto a roundabout's
  // ring, and the ring arriving there) conflicts with it: the two cannot be driven at once.
  auto addConflict = [&](int a, int b) {
    auto& c = g.lanes[a].conflicts;
    if (std::find(c.begin(), c.end(), b) == c.end()) c.push_back(b);
  };
  for (std::size_t i = 0; i < g.lanes.size(); ++i) {
    if (g.lanes[i].junction < 0) continue;
    for (int n : g.lanes[i].next)
      for (int other : g.lanes[n].from)
        if (other != int(i) && g.lanes[other].junction < 0) {
          addConflict(int(i), other);
          addConflict(other, int(i));
        }
  }
  // Paths through one junction from different ways in that come close: one at a time.
  for (std::size_t i = 0; i < g.lanes.size(); ++i)
    for (std::size_t k = i + 1; k < g.lanes.size(); ++k) {
      Lane &a = g.lanes[i], &b = g.lanes[k];
      if (a.junction < 0 || a.junction != b.junction || a.from == b.from) continue;
      if (pathGap(a, b) < kConflictDistance) {
        a.conflicts.push_back(int(k));
        b.conflicts.push_back(int(i));
      }
    }
  return g;
}

Signal RoadGraph::Lane::turn() const {
  constexpr float kTurn = 0.6f;  // rad
  if (points.size() < 2) return Signal::Off;
  const Vec2 a = points[1] - points[0], b = points.back() - points[points.size() - 2];
  // Headings grow turning right (+Z forward, +X to the right).
  const float t = std::remainder(std::atan2(b.x, b.y) - std::atan2(a.x, a.y), 2.0f * 3.14159265f);
  return t > kTurn ? Signal::Right : t < -kTurn ? Signal::Left : Signal::Off;
}

}  // namespace kovel
