#pragma once

#include "platform/core/Math.h"

namespace rl::gl {

/// What full-screen tints (a panel's dim, a flash: translucent layers over the whole target) do
/// to the colours drawn before them, folded into one: colour * keep + add. Applied where those
/// colours are made, it gives the pixels that blending the layers over the frame would, without
/// a pass over every pixel of the target for each layer.
struct ScreenTint {
  Vec3 add{0.0f};
  float keep = 1.0f;

  Vec3 Apply(Vec3 color) const { return color * keep + add; }
  bool None() const { return keep == 1.0f && add == Vec3(0.0f); }
  /// This tint after a layer of `color` at `alpha` has been blended over what it tints.
  ScreenTint After(Vec3 color, float alpha) const {
    return ScreenTint{color * (alpha * keep) + add, (1.0f - alpha) * keep};
  }
};

}  // namespace rl::gl
