/*
 * Turns a radius, a tip-to-tip height and an axis into a Bullet capsule and a volume. MakeShape
 * and Volume both go through Scaled, so they agree on the size in effect. The setters store
 * unscaled values and call ShapeChanged only when a value differs.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldTraits.h"
#include "platform/physics/PhysicsDetail.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(CapsuleCollider)

void CapsuleCollider::Describe(FieldList<CapsuleCollider>& fields) {
  fields.Field("radius", &CapsuleCollider::radius_)
      .Unit(FieldUnit::SceneUnits)
      .Field("height", &CapsuleCollider::height_)
      .Unit(FieldUnit::SceneUnits)
      .Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetRadius(float radius) {
  const float clamped = std::max(std::abs(radius), 1e-4f);
  if (clamped == radius_.value) return;
  radius_.value = clamped;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  const float clamped = std::max(std::abs(height), 0.0f);
  if (clamped == height_.value) return;
  height_.value = clamped;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
  if (direction == direction_) return;
  direction_ = direction;
  ShapeChanged();
}

void CapsuleCollider::Scaled(const Vec3& scale, float& radius, float& height) const {
  const Vec3 s = glm::abs(scale);
  const int axis = static_cast<int>(direction_);
  // A capsule stays round, so the larger of the two cross scales wins: along Y, scale (2, 3, 1)
  // turns radius 0.5 and height 2 into 1 and 6.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  radius = std::max(std::abs(radius_.value) * across, 1e-4f);
  // Two radii at least, so the straight part never drops below zero: scale (4, 1, 1) gives radius
  // 2 and height 4, a plain sphere.
  height = std::max(std::abs(height_.value) * s[axis], 2.0f * radius);
}

btCollisionShape* CapsuleCollider::MakeShape(const Vec3& scale) const {
  float radius = 0.0f;
  float height = 0.0f;
  Scaled(scale, radius, height);
  const float cylinder = height - 2.0f * radius;  // Bullet measures the straight part only
  switch (direction_) {
    case CapsuleDirection::X:
      return new btCapsuleShapeX(radius, cylinder);
    case CapsuleDirection::Z:
      return new btCapsuleShapeZ(radius, cylinder);
    case CapsuleDirection::Y:
      break;
  }
  return new btCapsuleShape(radius, cylinder);
}

float CapsuleCollider::Volume(const Vec3& scale) const {
  float radius = 0.0f;
  float height = 0.0f;
  Scaled(scale, radius, height);
  const float pi = 3.14159265f;
  // Cylinder plus one whole sphere for the two ends: radius 0.5 and height 2 give about 1.31.
  return pi * radius * radius * (height - 2.0f * radius) +
         4.0f / 3.0f * pi * radius * radius * radius;
}

}  // namespace rl
