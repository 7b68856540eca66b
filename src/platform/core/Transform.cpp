/*
 * Derives world poses by recursion up the parent chain, combining the parent's world value with
 * the local one; a root's local values are its world values. Setters go the other way and store
 * the world value converted into the parent's space.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"

namespace rl {

Transform* Transform::Parent() const {
  SceneObject* parent = owner_.Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

Vec3 Transform::Position() const {
  const Transform* parent = Parent();
  return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::Rotation() const {
  const Transform* parent = Parent();
  // The parent's rotation stands on the left, so the local one applies first. Normalizing keeps
  // rounding errors from growing along the chain.
  return parent ? glm::normalize(parent->Rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::LossyScale() const {
  const Transform* parent = Parent();
  return parent ? parent->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& world) {
  const Transform* parent = Parent();
  localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(const Quat& world) {
  const Transform* parent = Parent();
  localRotation_ = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

// Scales, then rotates, then moves a point: with scale 2 and position (1, 0, 0), (1, 0, 0) lands
// on (3, 0, 0).
Mat4 Transform::LocalMatrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

Mat4 Transform::LocalToWorld() const {
  const Transform* parent = Parent();
  return parent ? parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}

// Needs non-zero scales up the chain, or the matrix has no inverse.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(WorldToLocal() * Vec4(world, 1.0f));
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  const Vec3 direction = target - Position();
  // Too short to give a direction, so the rotation stays.
  if (glm::length(direction) <= 1e-5f) return;
  SetRotation(LookRotation(direction, up));
}

}  // namespace rl
