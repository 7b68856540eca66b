#include "platform/camera/CameraState.h"

#include <algorithm>
#include <cmath>

namespace rl {

std::optional<Quat> AimAt(const Vec3& position, const Vec3& point, float screenY,
                          float fieldOfView) {
  const Vec3 toPoint = point - position;
  if (glm::length(toPoint) <= 1e-5f) return std::nullopt;
  const Quat centred = LookRotation(toPoint);
  if (screenY == 0.0f) return centred;
  // Turning the lens about its own x axis by this angle moves the point from the centre to the
  // asked height: tan(angle) = y * tan(half the picture's height).
  const float halfHeight = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f;
  const float angle = std::atan(std::clamp(screenY, -1.0f, 1.0f) * std::tan(halfHeight));
  const Vec3 forward = centred * Vec3(0, 0, 1);
  const Vec3 up = centred * Vec3(0, 1, 0);
  // A point above the centre needs the lens to look below it.
  const Vec3 turned = forward * std::cos(angle) - up * std::sin(angle);
  return LookRotation(turned, up);
}

float FitHorizontalFieldOfView(float fieldOfView, float horizontalFieldOfView, float aspect) {
  if (fieldOfView <= 0.0f || horizontalFieldOfView <= 0.0f || !(aspect > 0.0f)) return fieldOfView;
  const float halfWidth = glm::radians(std::min(horizontalFieldOfView, 179.0f)) * 0.5f;
  const float needed = glm::degrees(2.0f * std::atan(std::tan(halfWidth) / aspect));
  return std::min(std::max(fieldOfView, needed), 179.0f);
}

}  // namespace rl
