#include "platform/physics/PhysicsWorld.h"

#include <vector>

#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace rl {

using physics_detail::ToBt;

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  // The scene disables everything before its systems go, so these lists are normally empty.
  // Leaving closes up the lists: walk copies, last first.
  const std::vector<Joint*> joints = joints_;
  for (auto it = joints.rbegin(); it != joints.rend(); ++it) {
    if (*it != nullptr) Unregister(**it);
  }
  const std::vector<Collider*> colliders = colliders_;
  for (auto it = colliders.rbegin(); it != colliders.rend(); ++it) {
    if (*it != nullptr) Unregister(**it, false);
  }
  const std::vector<Rigidbody*> bodies = bodies_;
  for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
    if (*it != nullptr) Unregister(**it);
  }
  for (btCollisionShape* shape : impl_->graveyard) delete shape;
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  gravity_ = gravity;
  impl_->world.setGravity(ToBt(gravity));
  // Bullet hands the new gravity only to awake bodies; sleeping ones must hear it too.
  for (Rigidbody* body : bodies_) {
    if (body == nullptr || body->rb_ == nullptr || !body->inWorld_ || body->builtKinematic_)
      continue;
    body->rb_->setGravity(body->useGravity_ ? ToBt(gravity) : btVector3(0, 0, 0));
    body->rb_->activate(true);
  }
}

}  // namespace rl
