#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldInfo.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsFields.h"

class btCollisionShape;
class btCollisionObject;

namespace rl {

class PhysicsWorld;
class Rigidbody;

namespace physics_detail {
struct ObjectInfo;
}

/// One point of a collision contact, in world space.
struct ContactPoint {
  Vec3 point{0.0f};         ///< midway between the two surfaces (scene units)
  Vec3 normal{0.0f};        ///< points from the other collider towards this one
  float separation = 0.0f;  ///< negative while the surfaces overlap (scene units)
};

/// What a collision callback is told about the other side of the contact.
struct Collision {
  Collider* collider = nullptr;        ///< the other collider
  SceneObject* object = nullptr;       ///< the other collider's object
  Rigidbody* rigidbody = nullptr;      ///< the other collider's body, or null for a static collider
  Collider* thisCollider = nullptr;    ///< the collider on the receiving side
  std::vector<ContactPoint> contacts;  ///< empty when the contact ends
  /// The other body's velocity minus this one's, scene units per second (a static side counts as
  /// still).
  Vec3 relativeVelocity{0.0f};
};

/// Base of the collision volumes. A collider belongs to the nearest enabled rigid body on its
/// object or above it (several colliders of one body make one compound body); without one it is
/// static and follows its object wherever code or tweens move it. A trigger reports overlaps and
/// never blocks. The object's layer (0-31) decides which queries see it, and its lossy scale when
/// the collider is built scales the volume.
class Collider : public Behaviour {
  RL_BEHAVIOUR(Collider, Behaviour)

 public:
  Collider() = default;
  ~Collider() override;

  static void Describe(FieldList<Collider>& fields);

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  /// Centre of the volume in the object's own space (scene units, before its scale).
  const Vec3& Center() const { return center_; }
  void SetCenter(const Vec3& center);
  float Friction() const { return friction_.value; }
  void SetFriction(float friction);
  /// 0: no bounce, 1: a perfectly elastic bounce.
  float Bounciness() const { return bounciness_.value; }
  void SetBounciness(float bounciness);

  const std::string& Tag() const { return Owner().Tag(); }
  bool CompareTag(std::string_view tag) const { return Owner().CompareTag(tag); }
  /// The rigid body this collider moves with, or null for a static collider.
  Rigidbody* AttachedRigidbody() const;
  /// Whether the collider takes part in the physics world (enabled on an active object).
  bool IsRegistered() const { return world_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// A new Bullet shape for the collider's volume, centred on its origin, scaled by `scale`.
  virtual btCollisionShape* MakeShape(const Vec3& scale) const = 0;
  /// Fits `shape`, which MakeShape made, to the volume as it now is at `scale`, in place; false
  /// when this kind of shape must be made anew instead.
  virtual bool ResizeShape(btCollisionShape& /*shape*/, const Vec3& /*scale*/) const {
    return false;
  }
  /// Volume in cubic scene units at `scale`, used to share a compound body's mass.
  virtual float Volume(const Vec3& scale) const = 0;
  /// Rebuilds the volume after one of its dimensions changed; rays and overlaps see it at once.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;

  bool isTrigger_ = false;
  Vec3 center_{0.0f};
  NonNegativeFloat friction_{0.6f};
  UnitFloat bounciness_{0.0f};

  // Owned by the physics world while registered.
  PhysicsWorld* world_ = nullptr;
  std::uint32_t serial_ = 0;   ///< registration number: fixes the order of contact callbacks
  std::uint32_t slot_ = 0;     ///< its place in the world's list
  Rigidbody* body_ = nullptr;  ///< the body this collider is part of (solids) or rides on
  btCollisionShape* shape_ = nullptr;
  btCollisionObject* object_ = nullptr;  ///< own object: static colliders and every trigger
  physics_detail::ObjectInfo* info_ = nullptr;
  Vec3 builtScale_{1.0f};
  bool needsBuild_ = false;
  /// shape_ no longer matches the volume's fields: a body's rebuild must make it anew rather
  /// than keep it.
  bool shapeStale_ = false;
};

}  // namespace rl
