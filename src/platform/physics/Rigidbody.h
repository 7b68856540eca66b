#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldInfo.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsFields.h"

class btRigidBody;
class btCollisionShape;

namespace rl {

class Collider;
class Joint;
class PhysicsWorld;

namespace physics_detail {
struct ObjectInfo;
}

/// How AddForce and AddTorque treat their amount.
enum class ForceMode {
  Force,           ///< mass x scene units / s^2, spread over the next physics step
  Acceleration,    ///< scene units / s^2 over the next step, whatever the mass
  Impulse,         ///< mass x scene units / s, at once
  VelocityChange,  ///< scene units / s, at once, whatever the mass
};

template <>
struct EnumNames<ForceMode> {
  static constexpr std::pair<const char*, ForceMode> entries[] = {
      {"Force", ForceMode::Force},
      {"Acceleration", ForceMode::Acceleration},
      {"Impulse", ForceMode::Impulse},
      {"VelocityChange", ForceMode::VelocityChange}};
};

/// Puts its object under physics. A dynamic body is moved by gravity, forces and contacts and
/// writes its pose back to its object after every physics step; a kinematic body follows its
/// object wherever code, tweens or animation move it, pushes dynamic bodies and is never pushed.
/// The colliders on its object and on descendants without a body of their own form its shape.
/// Moving a kinematic body's object is a move at the speed it implies over the step (what it meets
/// is pushed that hard); SetPosition and SetRotation are teleports.
class Rigidbody final : public Behaviour {
  RL_BEHAVIOUR(Rigidbody, Behaviour)

 public:
  Rigidbody() = default;
  ~Rigidbody() override;

  static void Describe(FieldList<Rigidbody>& fields);

  /// Mass units; at least 1e-4.
  float Mass() const { return mass_.value; }
  void SetMass(float mass);
  /// Can be switched both ways at run time; a body switched to kinematic stops where it is.
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  /// Linear drag, 1/s: without other forces the speed falls as e^(-drag x seconds).
  float Drag() const { return drag_.value; }
  void SetDrag(float drag);
  /// Angular drag, 1/s, like Drag for the spin.
  float AngularDrag() const { return angularDrag_.value; }
  void SetAngularDrag(float angularDrag);
  /// Keeps the body from turning under contacts, forces and torques.
  bool FreezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);

  /// Scene units per second.
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& velocity);
  /// Radians per second about the world axes.
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(const Vec3& angularVelocity);

  /// The body's object pose as physics sees it.
  Vec3 Position() const;
  Quat Rotation() const;
  /// Moves the body and its object at once (a teleport: contacts see it from the next step).
  void SetPosition(const Vec3& position);
  void SetRotation(const Quat& rotation);
  /// World position of the centre of mass.
  Vec3 WorldCenterOfMass() const;

  /// Kinematic bodies ignore forces, torques and impulses.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  /// Like AddForce, at a world point, which also makes the body turn.
  void AddForceAtPosition(const Vec3& force, const Vec3& position,
                          ForceMode mode = ForceMode::Force);
  /// A blast at `center`: the body is pushed along the line from the centre to its centre of mass
  /// with `strength` x (1 - distance / radius), so full at the centre, nothing at the radius and
  /// beyond. The line starts `upwardsModifier` scene units below the centre, lifting what it
  /// pushes; a body exactly on that point is pushed straight up. As an Impulse (the default) the
  /// velocity changes by strength / mass.
  void AddExplosionForce(float strength, const Vec3& center, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Impulse);

  bool IsSleeping() const;
  void WakeUp();

  /// Whether the body takes part in the physics world (enabled on an active object).
  bool IsRegistered() const { return world_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  bool Built() const { return rb_ != nullptr && !needsBuild_; }
  void MarkForBuild();
  /// Brings a pending rebuild up to date, so reads see the body as it now is.
  void Flush() const;

  PositiveFloat mass_{1.0f};
  NonNegativeFloat drag_{0.0f};
  NonNegativeFloat angularDrag_{0.05f};
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezeRotation_ = false;

  // Velocities kept while the body is not in the world, handed to it when it is built; as stored
  // fields they give a thrown body its start velocity (scene units / s, radians / s).
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};

  // Owned by the physics world while registered.
  PhysicsWorld* world_ = nullptr;
  std::uint32_t serial_ = 0;
  std::uint32_t slot_ = 0;  ///< its place in the world's list
  btRigidBody* rb_ = nullptr;
  btCollisionShape* compound_ = nullptr;  ///< owned compound or empty shape; null when borrowed
  physics_detail::ObjectInfo* info_ = nullptr;
  std::vector<Collider*> solids_;  ///< the non-trigger colliders that make its shape
  std::vector<Collider*> riders_;  ///< every collider on it, solids and triggers
  std::vector<Joint*> joints_;     ///< the built joints that hold it
  /// From the object's frame to the body's centre-of-mass frame.
  Vec3 offsetPosition_{0.0f};
  Quat offsetRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  /// The local pose last written to the object, to notice when code moves it (a teleport).
  Vec3 writtenLocalPosition_{0.0f};
  Quat writtenLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  SceneObject* writtenParent_ = nullptr;
  bool written_ = false;
  bool needsBuild_ = false;
  bool inWorld_ = false;
  bool builtKinematic_ = false;
};

}  // namespace rl
