#pragma once

// Shared by the module's .cpp files only: Bullet never reaches the public headers.

#include <btBulletDynamicsCommon.h>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Collider;
class Rigidbody;

namespace physics_detail {

enum class Kind : std::uint8_t { Static, Kinematic, Dynamic };

/// What the world knows about each Bullet object it made (its user pointer).
struct ObjectInfo {
  Collider* collider = nullptr;  ///< the collider that owns the object, or null for a body
  Rigidbody* body = nullptr;     ///< the body the object is or rides on
  Kind kind = Kind::Static;
  bool trigger = false;
  /// A kinematic body whose solids are untagged and whose object sits inside another physics
  /// object: an animated rig's bone, which no trigger needs to see.
  bool bone = false;
  int pairs = 0;  ///< pairs in Bullet's broadphase that hold this object
};

inline btVector3 ToBt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vec3 ToVec(const btVector3& v) {
  return Vec3(float(v.x()), float(v.y()), float(v.z()));
}
inline btQuaternion ToBt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat ToQuat(const btQuaternion& q) {
  return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}

/// A rigid pose: a position and a rotation, without scale.
struct Pose {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

  Pose operator*(const Pose& local) const {
    return Pose{position + rotation * local.position, glm::normalize(rotation * local.rotation)};
  }
  Pose Inverse() const {
    const Quat inverse = glm::conjugate(rotation);
    return Pose{inverse * -position, inverse};
  }
  bool operator==(const Pose&) const = default;
};

inline btTransform ToBt(const Pose& p) {
  return btTransform(ToBt(p.rotation), ToBt(p.position));
}
inline Pose ToPose(const btTransform& t) {
  return Pose{ToVec(t.getOrigin()), ToQuat(t.getRotation())};
}

/// The object's world pose, walking up its parents with quaternions (cheaper than matrices).
inline Pose WorldPoseOf(const SceneObject& object) {
  const Transform& own = object.GetTransform();
  Vec3 position = own.LocalPosition();
  Quat rotation = own.LocalRotation();
  for (const SceneObject* p = object.Parent(); p != nullptr; p = p->Parent()) {
    const Transform& t = p->GetTransform();
    position = t.LocalRotation() * (t.LocalScale() * position) + t.LocalPosition();
    rotation = t.LocalRotation() * rotation;
  }
  return Pose{position, glm::normalize(rotation)};
}

/// The object's pose in `ancestor`'s frame, with the ancestor's scale applied but not its pose.
inline Pose RelativePoseOf(const SceneObject& object, const SceneObject& ancestor) {
  Vec3 position(0.0f);
  Quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
  for (const SceneObject* o = &object; o != nullptr && o != &ancestor; o = o->Parent()) {
    const Transform& t = o->GetTransform();
    position = t.LocalRotation() * (t.LocalScale() * position) + t.LocalPosition();
    rotation = t.LocalRotation() * rotation;
  }
  return Pose{ancestor.GetTransform().LossyScale() * position, glm::normalize(rotation)};
}

/// A rotation whose x axis is `axis` and whose y axis is as close to `secondary` as it can be.
inline Quat BasisFromAxes(const Vec3& axis, const Vec3& secondary) {
  Vec3 x = Unit(axis);
  if (x == Vec3(0.0f)) x = Vec3(1.0f, 0.0f, 0.0f);
  Vec3 y = secondary - x * glm::dot(secondary, x);
  if (glm::length(y) <= 1e-5f) {
    // The secondary axis runs along the main one: take any right angle.
    y = std::abs(x.y) < 0.9f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
    y = y - x * glm::dot(y, x);
  }
  y = glm::normalize(y);
  const Vec3 z = glm::cross(x, y);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

}  // namespace physics_detail
}  // namespace rl
