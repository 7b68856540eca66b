#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rl {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// A linear colour with channels from 0 to 1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  friend bool operator==(const Color&, const Color&) = default;
};

/// v divided by its length, or zero when the length is 1e-5 or less.
inline Vec3 Unit(const Vec3& v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : Vec3(0.0f);
}
inline Vec2 Unit(const Vec2& v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : Vec2(0.0f);
}

template <class T>
T Lerp(const T& a, const T& b, float t) {
  return a + (b - a) * t;
}

/// The rotation for Euler angles in degrees, applied about z, then x, then y (roll, pitch, yaw),
/// so that y is the heading on the ground plane.
Quat EulerDegrees(const Vec3& degrees);
/// The inverse of EulerDegrees, each angle in [-180, 180].
Vec3 ToEulerDegrees(const Quat& rotation);

/// Rotation whose forward (+z) points along forward with up as close to `up` as it can be.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

/// The right-hand side of a horizontal direction (dx, 0, dz) is (dz, 0, -dx).
inline Vec3 RightOf(const Vec3& direction) {
  return Vec3(direction.z, 0.0f, -direction.x);
}

}  // namespace rl
