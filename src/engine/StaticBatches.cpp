/*
 * Merges the meshes of still objects into shared ones and keeps them current. The caller offers
 * its shown objects each frame and then calls endFrame: an offer stamps the object's entry with
 * frame_, and endFrame drops the entries with an older stamp, rebuilds the dirty batches and
 * advances frame_. Entries and batches mirror each other, an entry's key naming the batch that
 * lists its id.
 */
#include "engine/StaticBatches.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/GlTextures.h"

namespace kovel {

namespace {
constexpr float kSquare = 40;  // m

bool same(const StaticBatches::Member& a, const StaticBatches::Member& b) {
  return a.model == b.model && a.colour == b.colour && a.uvScale == b.uvScale && a.uvOffset == b.uvOffset &&
         a.look.texture == b.look.texture && a.look.unlit == b.look.unlit && a.look.castsShadow == b.look.castsShadow &&
         a.mesh == b.mesh;
}
}  // namespace

// A new member's vertices reach its batch's mesh only in endFrame, so batches must be drawn after
// that for an object to show in the frame it joins.
bool StaticBatches::offer(ObjectId id, const Member& m) {
  if (movers_.count(id)) return false;
  auto it = entries_.find(id);
  if (it == entries_.end()) {
    // Floor, not a bare cast: x -10 gives square -1 and x 10 square 0, where truncation would put
    // both in 0.
    Key key{static_cast<int>(std::floor(m.centre.x / kSquare)), static_cast<int>(std::floor(m.centre.z / kSquare)),
            m.look.texture ? m.look.texture->id : 0u, m.look.unlit, m.look.cut, m.look.castsShadow};
    Batch& b = batches_[key];
    b.look = m.look;
    b.members.push_back(id);
    b.dirty = true;
    entries_.emplace(id, Entry{m, key, frame_});
    return true;
  }
  if (!same(it->second.m, m)) {
    movers_.insert(id);
    leave(it);
    return false;
  }
  it->second.seen = frame_;
  return true;
}

// Invalidates `it`. The id must still be in its batch's members, as erasing the end iterator is
// undefined.
void StaticBatches::leave(std::unordered_map<ObjectId, Entry>::iterator it) {
  Batch& b = batches_[it->second.key];
  b.members.erase(std::find(b.members.begin(), b.members.end(), it->first));
  b.dirty = true;
  entries_.erase(it);
}

void StaticBatches::endFrame(const World& world) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Taken first, because leave() erases the entry `it` points to.
    auto next = std::next(it);
    if (it->second.seen != frame_) {
      // Hidden (and drawn on its own if it comes back, so that a blinking thing costs one
      // rebuild); a removed one is forgotten.
      if (objectAlive(world, it->first)) movers_.insert(it->first);
      leave(it);
    }
    it = next;
  }
  for (auto it = batches_.begin(); it != batches_.end();) {
    if (it->second.members.empty()) {
      it = batches_.erase(it);
      ++generation_;
      continue;
    }
    if (it->second.dirty) rebuild(it->second);
    ++it;
  }
  ++frame_;
}

// The members' vertices in world space, with their colour and texture placement baked in, so
// that the batch draws with the identity placement, white and the whole texture.
void StaticBatches::rebuild(Batch& b) {
  scratch_.vertices.clear();
  scratch_.indices.clear();
  Vec3 lo(1e30f), hi(-1e30f);
  for (ObjectId id : b.members) {
    const Member& m = entries_.at(id).m;
    lo = glm::min(lo, m.centre - Vec3(m.radius));
    hi = glm::max(hi, m.centre + Vec3(m.radius));
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(m.model));
    const glm::vec4 tint(m.colour.r, m.colour.g, m.colour.b, m.colour.a);
    const auto base = static_cast<std::uint32_t>(scratch_.vertices.size());
    for (ShapeVertex v : m.mesh->vertices) {
      v.position = Vec3(m.model * glm::vec4(v.position, 1.0f));
      v.normal = normal * v.normal;
      v.uv = v.uv * m.uvScale + m.uvOffset;
      // Paint is a float here: 1 takes the whole tint, 2 only its alpha, 0 neither.
      if (v.paint > 0.5f && v.paint < 1.5f) v.colour *= tint;
      else if (v.paint >= 1.5f) v.colour.a *= tint.a;
      scratch_.vertices.push_back(v);
    }
    // Indices count from the member's own first vertex: after a member of 24 vertices, the next
    // one's index 0 becomes 24.
    for (std::uint32_t i : m.mesh->indices) scratch_.indices.push_back(base + i);
  }
  b.centre = (lo + hi) * 0.5f;
  b.radius = glm::length(hi - lo) * 0.5f;
  b.mesh.upload(scratch_);
  b.faceted = faceted(scratch_);
  b.dirty = false;
  ++generation_;
}

}  // namespace kovel
