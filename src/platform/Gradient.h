#pragma once
// A colour gradient: colour keys at positions 0 to 1, blended linearly between them.
#include <algorithm>
#include <vector>

#include "platform/Math.h"

namespace kovel {

struct GradientKey {
  float at = 0;
  Colour colour;
};

class Gradient {
 public:
  Gradient() = default;
  explicit Gradient(std::vector<GradientKey> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](auto& a, auto& b) { return a.at < b.at; });
  }
  // The colour at `t`, clamped to the first and last keys. White with no keys.
  Colour evaluate(float t) const {
    if (keys_.empty()) return {};
    if (t <= keys_.front().at) return keys_.front().colour;
    if (t >= keys_.back().at) return keys_.back().colour;
    for (std::size_t i = 1; i < keys_.size(); ++i) {
      const auto& a = keys_[i - 1];
      const auto& b = keys_[i];
      if (t <= b.at) {
        float u = b.at > a.at ? (t - a.at) / (b.at - a.at) : 1.0f;
        return {a.colour.r + (b.colour.r - a.colour.r) * u, a.colour.g + (b.colour.g - a.colour.g) * u,
                a.colour.b + (b.colour.b - a.colour.b) * u, a.colour.a + (b.colour.a - a.colour.a) * u};
      }
    }
    return keys_.back().colour;
  }
  const std::vector<GradientKey>& keys() const { return keys_; }

 private:
  std::vector<GradientKey> keys_;
};

}  // namespace kovel
