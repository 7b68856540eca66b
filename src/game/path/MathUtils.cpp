#include "game/path/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace rl::game {

float MathUtils::ClampAngle(float angle, float from, float to) {
  // With limits -30 and 30, 350 is clamped as -10 and comes back as 350, while 300 becomes -60, is
  // held at -30 and comes back as 330.
  if (angle > 180.0f) return std::clamp(angle - 360.0f, from, to) + 360.0f;
  return std::clamp(angle, from, to);
}

Vec3 MathUtils::CustomNormalize(Vec3 v) {
  const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
  const double m = std::sqrt(static_cast<double>(squared));
  if (m > static_cast<double>(1e-5f)) {
    const auto length = static_cast<float>(m);
    return Vec3(v.x / length, v.y / length, v.z / length);
  }
  return Vec3(0.0f);
}

}  // namespace rl::game
