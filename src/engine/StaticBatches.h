#pragma once
// Scenery that does not move, merged into one mesh per material and per 40 m square of the map,
// so that a town of trees and houses costs a few draws. An object joins its batch the first frame
// it is drawn; the first time it moves, changes its look, is hidden or removed, it leaves for
// good (it is drawn on its own from then on) and its batch is rebuilt without it.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/GlProgram.h"
#include "platform/Object.h"

namespace kovel {

struct GlTexture;

class StaticBatches {
 public:
  // How a batch's members are drawn; all of a batch's members share it but for the colour and
  // the texture's placement, which are baked into the vertices.
  struct Look {
    const GlTexture* texture = nullptr;
    bool unlit = false, cut = false, castsShadow = true;
  };
  struct Member {
    glm::mat4 model{1.0f};
    Colour colour;
    Vec2 uvScale{1.0f}, uvOffset{0.0f};
    Look look;
    const MeshData* mesh = nullptr;  // the shape's vertices, kept by the caller
    Vec3 centre{0.0f};
    float radius = 0;
  };
  struct Batch {
    Look look;
    GlMesh mesh;
    Vec3 centre{0.0f};
    float radius = 0;
    std::vector<ObjectId> members;
    bool dirty = true;
    bool faceted = false;  // every triangle flat-faced (see faceted() in Shapes.h)
  };

  // Offers a shown opaque object for this frame: true when a batch draws it, so the caller does
  // not.
  bool offer(ObjectId id, const Member& m);
  // After every shown object was offered: drops the ones that were not, rebuilds the batches
  // that changed. `world` is the one the objects live in.
  void endFrame(const World& world);
  // Changes whenever a batch is built, rebuilt or dropped: what was drawn from the batches
  // before (the sun's kept shadow map) is out of date.
  std::uint64_t generation() const { return generation_; }
  template <class F>
  void forEach(F&& f) const {
    for (auto& [key, b] : batches_)
      if (!b.members.empty()) f(b);
  }

 private:
  // Square of the map (x, z), texture, unlit, cut, casts a shadow.
  using Key = std::tuple<int, int, unsigned, bool, bool, bool>;
  struct Entry {
    Member m;
    Key key;
    std::uint64_t seen = 0;
  };
  void leave(std::unordered_map<ObjectId, Entry>::iterator it);
  void rebuild(Batch& b);

  std::unordered_map<ObjectId, Entry> entries_;
  std::map<Key, Batch> batches_;
  std::unordered_set<ObjectId> movers_;
  std::uint64_t frame_ = 1, generation_ = 0;
  MeshData scratch_;
};

}  // namespace kovel
