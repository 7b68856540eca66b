/*
 * Holds the trigger flag, centre and surface values that colliders share, and links them to the
 * scene's PhysicsWorld. Enabling registers the collider there and disabling takes it out. In
 * between, the setters report changes through ShapeChanged; while unregistered, that only marks
 * the shape stale.
 */
#include "platform/physics/Collider.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(Collider)

Collider::~Collider() {
  // Only reached while registered if the world outlives a collider that was never disabled;
  // the objects around it are half gone, so it leaves without raising exits.
  if (world_ != nullptr) world_->Unregister(*this, false);
}

void Collider::Describe(FieldList<Collider>& fields) {
  fields.Field("isTrigger", &Collider::isTrigger_)
      .Field("center", &Collider::center_)
      .Unit(FieldUnit::SceneUnits)
      .Field("friction", &Collider::friction_)
      .Field("bounciness", &Collider::bounciness_);
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
  if (center_ == center) return;
  center_ = center;
  ShapeChanged();
}

void Collider::SetFriction(float friction) {
  friction_.value = friction < 0.0f ? 0.0f : friction;
  // No equality test here, so setting the same friction again still reports a change.
  ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
  bounciness_.value = bounciness < 0.0f ? 0.0f : (bounciness > 1.0f ? 1.0f : bounciness);
  ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
  return body_;
}

void Collider::ShapeChanged() {
  // Set before the world is told, and also while unregistered, so a later build can tell that the
  // old shape no longer fits.
  shapeStale_ = true;
  if (world_ != nullptr) world_->ColliderChanged(*this);
}

void Collider::OnEnable() {
  if (IsInScene()) GetScene().GetSystem<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
  if (world_ != nullptr) world_->Unregister(*this, true);
}

}  // namespace rl
