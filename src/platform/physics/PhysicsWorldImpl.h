#pragma once

// The Bullet side of PhysicsWorld, shared by its .cpp files only.

#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/BulletMemory.h"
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

/// Which Bullet objects may meet at all. Triggers meet everything but their own body and the
/// bones of animated rigs (each person's volume would otherwise touch its own limbs every step,
/// and every neighbour's); solids meet when at least one of them is dynamic, since nothing else
/// would move or report.
inline bool MayMeet(const btCollisionObject* a, const btCollisionObject* b) {
  const ObjectInfo* ia = InfoOf(a);
  const ObjectInfo* ib = InfoOf(b);
  if (ia == nullptr || ib == nullptr) return true;
  if (ia->body != nullptr && ia->body == ib->body) return false;
  if ((ia->trigger && ib->bone) || (ib->trigger && ia->bone)) return false;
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

/// Bullet's pair cache walks every pair in the world whenever an object leaves it, to drop the
/// object's own; this one counts each object's pairs, so one without any (a rig's bone, most
/// things at rest) leaves at once instead of costing what the whole world holds.
class PairCache final : public btHashedOverlappingPairCache {
 public:
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
    if (getNumOverlappingPairs() != before) Count(a, b, 1);
    return pair;
  }
  void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                              btDispatcher* dispatcher) override {
    const int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
    if (getNumOverlappingPairs() != before) Count(a, b, -1);
    return info;
  }
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    if (MayHavePairs(proxy)) btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
  }
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                             btDispatcher* dispatcher) override {
    if (MayHavePairs(proxy)) {
      btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
    }
  }

 private:
  static ObjectInfo* InfoOf(const btBroadphaseProxy* proxy) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != nullptr ? static_cast<ObjectInfo*>(object->getUserPointer()) : nullptr;
  }
  static void Count(const btBroadphaseProxy* a, const btBroadphaseProxy* b, int change) {
    if (ObjectInfo* info = InfoOf(a)) info->pairs += change;
    if (ObjectInfo* info = InfoOf(b)) info->pairs += change;
  }
  static bool MayHavePairs(const btBroadphaseProxy* proxy) {
    const ObjectInfo* info = InfoOf(proxy);
    return info == nullptr || info->pairs > 0;
  }
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
  /// Bullet's memory comes through BulletMemory before the first of its objects is made.
  struct UseBulletMemory {
    UseBulletMemory() { BulletMemory::Install(); }
  } useBulletMemory;
  btDefaultCollisionConfiguration configuration;
  physics_detail::Dispatcher dispatcher{&configuration};
  physics_detail::PairCache pairs;
  btDbvtBroadphase broadphase{&pairs};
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
  /// A compound body's share of its mass per collider, while it is built.
  std::vector<btScalar> masses;
  /// The colliders of a body leaving the world, while they move to another.
  std::vector<Collider*> riders;

  /// Callbacks that take colliders out nest a level or two deep.
  static constexpr std::size_t kScratchLevels = 4;
  /// Contact points one pair reports at most from a manifold.
  static constexpr std::size_t kPointsPerPair = 4;
  /// Bullet's blocks kept per registered body, of each size up to kContactBlockBytes, for the
  /// contacts it will make.
  static constexpr std::size_t kContactBlocksPerBody = 2;
  static constexpr std::size_t kContactBlockBytes = 512;
  /// What the solver's lists take for a body or a joint: a joint's rows (up to six) or a body.
  static constexpr std::size_t kSolverBytesPerMember = 6 * sizeof(btSolverConstraint);
  /// Bullet's blocks kept of each size the solver's lists pass through: its own lists of bodies,
  /// rows, friction and their orders, and the islands' lists, grow side by side.
  static constexpr std::size_t kSolverBlocksPerSize = 8;

  Impl() {
    for (std::size_t level = 0; level < kScratchLevels; ++level) {
      scratch.push_back(std::make_unique<Collision>());
      scratch.back()->contacts.reserve(kPointsPerPair);
    }
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0.0, -9.81, 0.0));
  }
};

}  // namespace rl
