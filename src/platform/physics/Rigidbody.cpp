/*
 * Keeps a body's settings in its own fields and mirrors them into a Bullet rigid body while it is
 * registered with a PhysicsWorld. Setters store the value first, then either change the live
 * Bullet body directly or queue a rebuild that the world performs in its next flush. Most readers,
 * and the methods that add forces, flush first so a queued rebuild takes effect before they touch
 * Bullet. Without a Bullet body, readers fall back to the stored fields or the transform, and
 * forces are dropped.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsDetail.h"
#include "platform/physics/PhysicsWorld.h"

namespace rl {

using physics_detail::Pose;
using physics_detail::ToBt;
using physics_detail::ToVec;

RL_DEFINE_BEHAVIOUR(Rigidbody)

namespace {
/// Bullet's damping keeps (1 - d)^seconds of the speed; drag asks for e^(-drag x seconds).
btScalar DampingFor(float drag) {
  // Bullet keeps (1 - d)^t, so d = 1 - e^(-drag) leaves e^(-drag x t). Drag 2 gives d of about
  // 0.865, which keeps about 13.5% of the speed after one second. Negative drag counts as none.
  return btScalar(1.0) - std::exp(-btScalar(std::max(drag, 0.0f)));
}
}  // namespace

// The world holds raw pointers to its bodies and the colliders point back at theirs, so a body
// must leave the world before its memory goes.
Rigidbody::~Rigidbody() {
  if (world_ != nullptr) world_->Unregister(*this);
}

void Rigidbody::Describe(FieldList<Rigidbody>& fields) {
  fields.Field("mass", &Rigidbody::mass_)
      .Unit(FieldUnit::Kilograms)
      .Field("drag", &Rigidbody::drag_)
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("freezeRotation", &Rigidbody::freezeRotation_)
      .Field("velocity", &Rigidbody::velocity_)
      .Unit(FieldUnit::SceneUnitsPerSecond)
      .Field("angularVelocity", &Rigidbody::angularVelocity_);
}

void Rigidbody::OnEnable() {
  if (IsInScene()) GetScene().GetSystem<PhysicsWorld>().Register(*this);
}

// Unregistering copies the current velocities back into the fields, so they can still be read once
// the Bullet body is deleted.
void Rigidbody::OnDisable() {
  if (world_ != nullptr) world_->Unregister(*this);
}

// Does nothing outside a world. Repeated calls before a flush queue the body once, because
// BodyChanged checks needsBuild_.
void Rigidbody::MarkForBuild() {
  if (world_ != nullptr) world_->BodyChanged(*this);
}

// Flushes the whole world, but only when this body is waiting for a rebuild.
void Rigidbody::Flush() const {
  if (world_ != nullptr && needsBuild_) world_->Flush();
}

void Rigidbody::SetMass(float mass) {
  const float clamped = std::max(mass, 1e-4f);
  // Compares the clamped value, so setting 0 twice stores 1e-4 and queues only one rebuild.
  if (clamped == mass_.value) return;
  mass_.value = clamped;
  MarkForBuild();
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // A body let go starts at rest; what code sets after this call still counts.
  velocity_ = Vec3(0.0f);
  angularVelocity_ = Vec3(0.0f);
  // Both ways go through a fresh entry into the world: a body that entered it without mass
  // stays frozen when only its flags change.
  MarkForBuild();
}

void Rigidbody::SetUseGravity(bool useGravity) {
  if (useGravity == useGravity_) return;
  useGravity_ = useGravity;
  MarkForBuild();
}

void Rigidbody::SetDrag(float drag) {
  drag_.value = std::max(drag, 0.0f);
  // Bullet takes both dampings in one call, so the angular one is passed again unchanged. No
  // rebuild is needed.
  if (rb_ != nullptr) rb_->setDamping(DampingFor(drag_.value), DampingFor(angularDrag_.value));
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  angularDrag_.value = std::max(angularDrag, 0.0f);
  if (rb_ != nullptr) rb_->setDamping(DampingFor(drag_.value), DampingFor(angularDrag_.value));
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  if (freeze == freezeRotation_) return;
  freezeRotation_ = freeze;
  if (rb_ != nullptr) {
    rb_->setAngularFactor(freeze ? 0.0 : 1.0);
    // A zero angular factor only blocks new spin; what the body already has must be cleared here.
    if (freeze) rb_->setAngularVelocity(btVector3(0, 0, 0));
  }
}

Vec3 Rigidbody::Velocity() const {
  Flush();
  return rb_ != nullptr ? ToVec(rb_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
  velocity_ = velocity;
  // The wanted and the built kinematic state differ between SetKinematic and the next flush, and
  // either one keeps the velocity in the field only.
  if (rb_ != nullptr && !isKinematic_ && !builtKinematic_) {
    rb_->setLinearVelocity(ToBt(velocity));
    rb_->activate(true);
  }
}

Vec3 Rigidbody::AngularVelocity() const {
  Flush();
  return rb_ != nullptr ? ToVec(rb_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& angularVelocity) {
  angularVelocity_ = freezeRotation_ ? Vec3(0.0f) : angularVelocity;
  if (rb_ != nullptr && !isKinematic_ && !builtKinematic_) {
    rb_->setAngularVelocity(ToBt(angularVelocity_));
    rb_->activate(true);
  }
}

Vec3 Rigidbody::Position() const {
  Flush();
  if (rb_ == nullptr) return GetTransform().Position();
  const Pose offset{offsetPosition_, offsetRotation_};
  // Bullet's transform is the object's pose times the offset, so the inverse offset recovers the
  // object. Unrotated, with an offset of 1 along x, a Bullet body at x = 4 means an object at x =
  // 3.
  return (physics_detail::ToPose(rb_->getWorldTransform()) * offset.Inverse()).position;
}

Quat Rigidbody::Rotation() const {
  Flush();
  if (rb_ == nullptr) return GetTransform().Rotation();
  const Pose offset{offsetPosition_, offsetRotation_};
  return (physics_detail::ToPose(rb_->getWorldTransform()) * offset.Inverse()).rotation;
}

void Rigidbody::SetPosition(const Vec3& position) {
  // The transform goes first, because Teleport reads the new pose from it.
  GetTransform().SetPosition(position);
  if (world_ != nullptr) world_->Teleport(*this);
}

void Rigidbody::SetRotation(const Quat& rotation) {
  GetTransform().SetRotation(rotation);
  if (world_ != nullptr) world_->Teleport(*this);
}

Vec3 Rigidbody::WorldCenterOfMass() const {
  Flush();
  if (rb_ == nullptr) return GetTransform().TransformPoint(offsetPosition_);
  return ToVec(rb_->getCenterOfMassPosition());
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  Flush();
  if (rb_ == nullptr || builtKinematic_ || !inWorld_) return;
  switch (mode) {
    case ForceMode::Force:
      rb_->applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass, so multiplying cancels it: acceleration 10 on mass 2 applies force
      // 20.
      rb_->applyCentralForce(ToBt(force * mass_.value));
      break;
    case ForceMode::Impulse:
      rb_->applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      rb_->applyCentralImpulse(ToBt(force * mass_.value));
      break;
  }
  rb_->activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  Flush();
  if (rb_ == nullptr || builtKinematic_ || !inWorld_ || freezeRotation_) return;
  switch (mode) {
    case ForceMode::Force:
      rb_->applyTorque(ToBt(torque));
      break;
    case ForceMode::Impulse:
      rb_->applyTorqueImpulse(ToBt(torque));
      break;
    case ForceMode::Acceleration:
      // An angular acceleration held for one step: the change of spin it gives.
      rb_->setAngularVelocity(rb_->getAngularVelocity() +
                              ToBt(torque * (world_ != nullptr ? world_->lastStep_ : 0.02f)));
      break;
    case ForceMode::VelocityChange:
      // Added straight to the spin, so the body's inertia plays no part.
      rb_->setAngularVelocity(rb_->getAngularVelocity() + ToBt(torque));
      break;
  }
  rb_->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  Flush();
  if (rb_ == nullptr || builtKinematic_ || !inWorld_) return;
  // Bullet expects the point relative to the centre of mass, in world axes.
  const btVector3 arm = ToBt(position) - rb_->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      rb_->applyForce(ToBt(force), arm);
      break;
    case ForceMode::Acceleration:
      rb_->applyForce(ToBt(force * mass_.value), arm);
      break;
    case ForceMode::Impulse:
      rb_->applyImpulse(ToBt(force), arm);
      break;
    case ForceMode::VelocityChange:
      rb_->applyImpulse(ToBt(force * mass_.value), arm);
      break;
  }
  rb_->activate(true);
}

void Rigidbody::AddExplosionForce(float strength, const Vec3& center, float radius,
                                  float upwardsModifier, ForceMode mode) {
  Flush();
  if (rb_ == nullptr || builtKinematic_ || !inWorld_ || !(radius > 0.0f)) return;
  const Vec3 centerOfMass = ToVec(rb_->getCenterOfMassPosition());
  const float distance = glm::length(centerOfMass - center);
  if (!(distance < radius)) return;
  // Falls linearly to zero at the radius: distance 2 of radius 8 leaves 0.75 of the strength.
  const float falloff = 1.0f - distance / radius;
  // Lowering the origin tilts the push upwards; the falloff still uses the true centre.
  const Vec3 origin = center - Vec3(0.0f, upwardsModifier, 0.0f);
  Vec3 direction = Unit(centerOfMass - origin);
  if (direction == Vec3(0.0f)) direction = Vec3(0.0f, 1.0f, 0.0f);
  AddForce(direction * (strength * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
  Flush();
  // Kinematic bodies and those outside the world never count as sleeping.
  return rb_ != nullptr && inWorld_ && !builtKinematic_ && !rb_->isActive();
}

void Rigidbody::WakeUp() {
  if (rb_ != nullptr && !builtKinematic_) rb_->activate(true);
}

}  // namespace rl
