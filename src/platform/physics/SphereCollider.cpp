/*
 * Turns a stored radius and the object's scale into a Bullet sphere, resizes that sphere in place
 * and computes its volume.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldTraits.h"
#include "platform/physics/PhysicsDetail.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(SphereCollider)

namespace {
// Signs are dropped, so a mirrored axis counts by its size: (1, -3, 2) gives 3.
float LargestAxis(const Vec3& scale) {
  return std::max(std::abs(scale.x), std::max(std::abs(scale.y), std::abs(scale.z)));
}
}  // namespace

void SphereCollider::Describe(FieldList<SphereCollider>& fields) {
  fields.Field("radius", &SphereCollider::radius_).Unit(FieldUnit::SceneUnits);
}

void SphereCollider::SetRadius(float radius) {
  const float clamped = std::max(std::abs(radius), 1e-4f);
  if (clamped == radius_.value) return;
  radius_.value = clamped;
  ShapeChanged();
}

float SphereCollider::ScaledRadius(const Vec3& scale) const {
  // The floor applies after scaling, since a zero scale would shrink even a valid radius to
  // nothing.
  return std::max(std::abs(radius_.value) * LargestAxis(scale), 1e-4f);
}

btCollisionShape* SphereCollider::MakeShape(const Vec3& scale) const {
  return new btSphereShape(ScaledRadius(scale));
}

bool SphereCollider::ResizeShape(btCollisionShape& shape, const Vec3& scale) const {
  // The cast is unchecked: `shape` must be a sphere, as MakeShape creates.
  static_cast<btSphereShape&>(shape).setUnscaledRadius(ScaledRadius(scale));
  return true;
}

float SphereCollider::Volume(const Vec3& scale) const {
  // Without the 1e-4 floor, zero scale gives zero volume.
  const float r = std::abs(radius_.value) * LargestAxis(scale);
  return 4.0f / 3.0f * 3.14159265f * r * r * r;
}

}  // namespace rl
