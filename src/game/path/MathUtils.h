#pragma once

#include "platform/core/Math.h"

namespace rl::game {

/// Numeric helpers of the rescue path.
struct MathUtils {
  /// Clamps an angle in degrees to [from, to], reading angles above 180 as negative ones.
  static float ClampAngle(float angle, float from, float to);
  /// v over its length, the length taken in double precision; zero at a length of 1e-5 or less.
  static Vec3 CustomNormalize(Vec3 v);
};

}  // namespace rl::game
