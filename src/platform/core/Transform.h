#pragma once

#include "platform/core/Math.h"

namespace rl {

class SceneObject;

/// The pose of a scene object relative to its parent. The hierarchy itself lives in SceneObject;
/// world values are computed from the parent chain on demand, so there is no cache to go stale.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& Owner() const { return owner_; }
  Transform* Parent() const;

  const Vec3& LocalPosition() const { return localPosition_; }
  const Quat& LocalRotation() const { return localRotation_; }
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
  void SetLocalRotation(const Quat& r) { localRotation_ = glm::normalize(r); }
  void SetLocalScale(const Vec3& s) { localScale_ = s; }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }
  Vec3 LocalEulerAngles() const { return ToEulerDegrees(localRotation_); }

  Vec3 Position() const;
  Quat Rotation() const;
  /// The scale in world space along the object's own axes (exact without skew).
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& world);
  void SetRotation(const Quat& world);
  void SetPositionAndRotation(const Vec3& position, const Quat& rotation);
  Vec3 EulerAngles() const { return ToEulerDegrees(Rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerDegrees(degrees)); }

  Mat4 LocalMatrix() const;
  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(Rotation()) * world;
  }

  /// World-space directions of the object's own axes: +z forward, +x right, +y up.
  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

  /// Turns the object so that forward points at `target`, keeping `up` as close to up as it can.
  void LookAt(const Vec3& target, const Vec3& up = Vec3(0, 1, 0));
  /// Rotates by Euler degrees about the object's own axes.
  void Rotate(const Vec3& degrees) { SetLocalRotation(localRotation_ * EulerDegrees(degrees)); }
  void Translate(const Vec3& world) { SetPosition(Position() + world); }

 private:
  SceneObject& owner_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
};

}  // namespace rl
