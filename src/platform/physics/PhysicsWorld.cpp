#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace rl {

using physics_detail::ToBt;

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // The scene disables everything before its systems go, so these lists are normally empty.
  while (!joints_.empty()) Unregister(*joints_.back());
  while (!colliders_.empty()) Unregister(*colliders_.back(), false);
  while (!bodies_.empty()) Unregister(*bodies_.back());
  for (btCollisionShape* shape : impl_->graveyard) delete shape;
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  gravity_ = gravity;
  impl_->world.setGravity(ToBt(gravity));
  // Bullet hands the new gravity only to awake bodies; sleeping ones must hear it too.
  for (Rigidbody* body : bodies_) {
    if (body->rb_ == nullptr || !body->inWorld_ || body->builtKinematic_) continue;
    body->rb_->setGravity(body->useGravity_ ? ToBt(gravity) : btVector3(0, 0, 0));
    body->rb_->activate(true);
  }
}

}  // namespace rl
