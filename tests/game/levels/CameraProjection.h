#pragma once

#include <cmath>

#include "platform/camera/CameraState.h"

namespace rl::test {

/// Where a scene point lands on the screen through `state`: x and y from -1 to 1 at its edges.
inline Vec2 ScreenPoint(const CameraState& state, float aspect, const Vec3& point) {
  const Vec3 d = glm::inverse(state.rotation) * (point - state.position);
  const float halfHeight = std::tan(glm::radians(state.fieldOfView) * 0.5f);
  if (d.z <= 0.0f) return Vec2(1e9f);
  return Vec2(d.x / (d.z * halfHeight * aspect), d.y / (d.z * halfHeight));
}

}  // namespace rl::test
