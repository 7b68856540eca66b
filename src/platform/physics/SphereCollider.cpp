#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldTraits.h"
#include "platform/physics/PhysicsDetail.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(SphereCollider)

namespace {
float LargestAxis(const Vec3& scale) {
  return std::max(std::abs(scale.x), std::max(std::abs(scale.y), std::abs(scale.z)));
}
}  // namespace

void SphereCollider::Describe(FieldList<SphereCollider>& fields) {
  fields.Field("radius", &SphereCollider::radius_);
}

void SphereCollider::SetRadius(float radius) {
  const float clamped = std::max(std::abs(radius), 1e-4f);
  if (clamped == radius_.value) return;
  radius_.value = clamped;
  ShapeChanged();
}

btCollisionShape* SphereCollider::MakeShape(const Vec3& scale) const {
  return new btSphereShape(std::max(std::abs(radius_.value) * LargestAxis(scale), 1e-4f));
}

float SphereCollider::Volume(const Vec3& scale) const {
  const float r = std::abs(radius_.value) * LargestAxis(scale);
  return 4.0f / 3.0f * 3.14159265f * r * r * r;
}

}  // namespace rl
