#pragma once

// The Bullet side of PhysicsWorld, shared by its .cpp files only.

#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsDetail.h"
#include "platform/physics/PhysicsWorld.h"

namespace rl {
namespace physics_detail {

inline const ObjectInfo* InfoOf(const btCollisionObject* object) {
  return object != nullptr ? static_cast<const ObjectInfo*>(object->getUserPointer()) : nullptr;
}

/// The collider behind a point of contact or a ray hit: the object's own collider, or the child
/// of a body's compound shape at `childIndex`.
inline Collider* ColliderAt(const btCollisionObject* object, int childIndex) {
  const ObjectInfo* info = InfoOf(object);
  if (info == nullptr) return nullptr;
  if (info->collider != nullptr) return info->collider;
  const btCollisionShape* shape = object->getCollisionShape();
  if (shape == nullptr) return nullptr;
  if (shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return static_cast<Collider*>(compound->getChildShape(childIndex)->getUserPointer());
  }
  return static_cast<Collider*>(shape->getUserPointer());
}

/// Which Bullet objects may meet at all. Triggers meet everything but their own body; solids
/// meet when at least one of them is dynamic, since nothing else would move or report.
inline bool MayMeet(const btCollisionObject* a, const btCollisionObject* b) {
  const ObjectInfo* ia = InfoOf(a);
  const ObjectInfo* ib = InfoOf(b);
  if (ia == nullptr || ib == nullptr) return true;
  if (ia->body != nullptr && ia->body == ib->body) return false;
  if (ia->trigger || ib->trigger) return true;
  return ia->kind == Kind::Dynamic || ib->kind == Kind::Dynamic;
}

class Dispatcher final : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (!MayMeet(a, b)) return false;
    // Bullet skips pairs where both sides rest; a trigger must keep seeing what sits in it.
    const ObjectInfo* ia = InfoOf(a);
    const ObjectInfo* ib = InfoOf(b);
    const bool awake = a->isActive() || b->isActive() || (ia != nullptr && ia->trigger) ||
                       (ib != nullptr && ib->trigger);
    if (!awake) return false;
    return a->checkCollideWith(b) && b->checkCollideWith(a);
  }
};

class PairFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    return MayMeet(static_cast<const btCollisionObject*>(a->m_clientObject),
                   static_cast<const btCollisionObject*>(b->m_clientObject));
  }
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration;
  physics_detail::Dispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  physics_detail::PairFilter filter;
  /// Shapes that a body may still point at until it is rebuilt in the next flush.
  std::vector<btCollisionShape*> graveyard;
  /// One scratch collision per nesting level of contact callbacks, so nothing allocates per
  /// contact and a callback that ends contacts cannot overwrite the collision it was given.
  std::vector<std::unique_ptr<Collision>> scratch;
  std::size_t depth = 0;
  /// Dynamic bodies with their depth in the hierarchy, for the write-back order.
  std::vector<std::pair<int, Rigidbody*>> order;

  Impl() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0.0, -9.81, 0.0));
  }
};

}  // namespace rl
