#include "platform/core/Math.h"

#include <cmath>

namespace rl {

Quat EulerDegrees(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
         glm::angleAxis(r.z, Vec3(0, 0, 1));
}

Vec3 ToEulerDegrees(const Quat& q) {
  // Decomposes R = Ry * Rx * Rz; the matrix element m[2][1] (row 1, column 2) is -sin(x).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
  const float x = std::asin(sinX);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return glm::degrees(Vec3(x, y, z));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const Vec3 f = Unit(forward);
  if (f == Vec3(0.0f)) return Quat(1, 0, 0, 0);
  Vec3 right = glm::cross(up, f);
  if (glm::length(right) < 1e-5f) {
    // Looking straight along up: any perpendicular will do, keep it stable.
    right = glm::cross(std::abs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
  }
  right = glm::normalize(right);
  const Vec3 trueUp = glm::cross(f, right);
  glm::mat3 basis(right, trueUp, f);
  return glm::normalize(glm::quat_cast(basis));
}

}  // namespace rl
