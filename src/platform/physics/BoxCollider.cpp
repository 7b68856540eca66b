/*
 * Turns one edge-length field into a Bullet box and a volume, both at the scale the caller passes
 * in.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/FieldTraits.h"
#include "platform/physics/PhysicsDetail.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(BoxCollider)

void BoxCollider::Describe(FieldList<BoxCollider>& fields) {
  fields.Field("size", &BoxCollider::size_).Unit(FieldUnit::SceneUnits);
}

void BoxCollider::SetSize(const Vec3& size) {
  const Vec3 clamped = glm::max(glm::abs(size), Vec3(1e-4f));
  // Compared after clamping, so setting (-2, 2, 2) on a cube of edge 2 rebuilds nothing.
  if (clamped == size_.value) return;
  size_.value = clamped;
  ShapeChanged();
}

btCollisionShape* BoxCollider::MakeShape(const Vec3& scale) const {
  // Bullet takes half extents; the floor keeps a zero scale from making a flat box.
  const Vec3 half = glm::max(glm::abs(size_.value * scale) * 0.5f, Vec3(5e-5f));
  auto* shape = new btBoxShape(physics_detail::ToBt(half));
  // Bullet keeps the margin inside the box; small boxes need a smaller one to stay boxes.
  const float smallest = std::min(half.x, std::min(half.y, half.z));
  // At the 0.2 limit the product is 0.04, Bullet's default margin.
  if (smallest < 0.2f) shape->setMargin(smallest * 0.2f);
  return shape;
}

float BoxCollider::Volume(const Vec3& scale) const {
  const Vec3 s = glm::abs(size_.value * scale);
  return s.x * s.y * s.z;
}

}  // namespace rl
