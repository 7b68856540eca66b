#pragma once

#include "platform/core/Math.h"

namespace rl {

/// An axis-aligned rectangle, min corner and max corner; in screen pixels (y up) or in a
/// canvas's units, as each user says.
struct Rect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};

  Vec2 Size() const { return max - min; }
  Vec2 Center() const { return (min + max) * 0.5f; }
  /// Edges included.
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace rl
