/*
 * Carries a joint's settings to the scene's PhysicsWorld, which owns the constraint. Enabling
 * registers the joint, disabling unregisters it, and setters in between call Changed. Moving the
 * anchor or axis also clears framesKnown_, so the next build takes a new rest pose; switching
 * collision keeps the old one.
 */
#include "platform/physics/Joint.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(Joint)

Joint::~Joint() {
  // Without this, a joint destroyed while registered would leave the world a dangling pointer.
  if (world_ != nullptr) world_->Unregister(*this);
}

void Joint::Describe(FieldList<Joint>& fields) {
  fields.Field("connectedBody", &Joint::connectedBody_)
      .Field("anchor", &Joint::anchor_)
      .Unit(FieldUnit::SceneUnits)
      .Field("axis", &Joint::axis_)
      .Field("enableCollision", &Joint::enableCollision_);
}

Rigidbody* Joint::ConnectedBody() const {
  return connectedBody_.Get();
}

void Joint::SetConnectedBody(Rigidbody* body) {
  if (connectedBody_.Get() == body) return;
  connectedBody_ = body;
  Changed();
}

void Joint::SetAnchor(const Vec3& anchor) {
  anchor_ = anchor;
  framesKnown_ = false;  // a new placement makes a new rest pose
  Changed();
}

void Joint::SetAxis(const Vec3& axis) {
  axis_ = axis;
  framesKnown_ = false;
  Changed();
}

void Joint::SetEnableCollision(bool enable) {
  enableCollision_ = enable;
  Changed();
}

void Joint::Changed() {
  // Outside a world there is nothing to rebuild; the stored fields wait for the next build.
  if (world_ != nullptr) world_->JointChanged(*this);
}

void Joint::OnEnable() {
  if (IsInScene()) GetScene().GetSystem<PhysicsWorld>().Register(*this);
}

void Joint::OnDisable() {
  if (world_ != nullptr) world_->Unregister(*this);
}

}  // namespace rl
