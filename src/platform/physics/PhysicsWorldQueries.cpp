/*
 * Answers ray and sphere queries against the Bullet world in terms of colliders. Each query
 * flushes pending changes, rejects unusable input, then hands Bullet a callback that filters
 * twice: whole objects at the broadphase, then the exact collider once something is hit. The
 * second pass is needed because one body can carry colliders with different layers and trigger
 * flags. Ray hits come back as fractions of the ray and are turned into distances and points
 * afterwards.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <vector>

#include "platform/physics/PhysicsWorldImpl.h"

namespace rl {

using physics_detail::ColliderAt;
using physics_detail::InfoOf;
using physics_detail::ObjectInfo;
using physics_detail::ToBt;
using physics_detail::ToVec;

namespace {

// Rays of unlimited length end this far away (scene units).
constexpr float kFarAway = 1.0e5f;

bool SeenBy(const Collider& collider, LayerMask layers, QueryTriggers triggers) {
  // Under any other trigger setting, triggers go through the same layer test as solids.
  if (triggers == QueryTriggers::Ignore && collider.IsTrigger()) return false;
  const int layer = collider.Owner().Layer();
  // The range test comes first so that a layer outside 0 to 31 never reaches LayerBit; such a
  // collider is seen by no mask, not even a full one.
  return layer >= 0 && layer < 32 && (layers & LayerBit(layer)) != 0;
}

/// Lets an object-level query through the broadphase when any collider of the object might
/// qualify; compound children are checked one by one when they are hit.
bool ProxySeen(const btBroadphaseProxy* proxy, LayerMask layers, QueryTriggers triggers) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const ObjectInfo* info = InfoOf(object);
  // An object without info cannot be traced to a collider, so queries skip it, whereas MayMeet
  // lets such objects collide.
  if (info == nullptr) return false;
  if (info->collider != nullptr) return SeenBy(*info->collider, layers, triggers);
  return true;
}

// The best hit so far; a null collider means nothing was hit, whatever the fraction says.
struct RayHitRecord {
  float fraction = 1.0f;
  Vec3 normal{0.0f};
  Collider* collider = nullptr;
};

class RayCallback final : public btCollisionWorld::RayResultCallback {
 public:
  /// With `all`, every hit goes there, its distance holding the ray's fraction and its point and
  /// body left for the caller to fill; without, only the nearest is kept in `best`.
  RayCallback(LayerMask layers, QueryTriggers triggers, std::vector<RaycastHit>* all)
      : layers_(layers), triggers_(triggers), all_(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ProxySeen(proxy, layers_, triggers_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    // For a compound shape Bullet puts the child's index in m_triangleIndex. Without shape info -1
    // is passed, which ColliderAt ignores for an object with its own collider and answers with
    // null for a compound.
    const int child =
        result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = ColliderAt(result.m_collisionObject, child);
    // Returning the fraction unchanged leaves the ray at its current length, so a filtered
    // collider does not hide what lies behind it.
    if (collider == nullptr || !SeenBy(*collider, layers_, triggers_)) return m_closestHitFraction;
    btVector3 normal = result.m_hitNormalLocal;
    // A local normal needs only the object's rotation, since a direction has no position.
    if (!normalInWorldSpace)
      normal = result.m_collisionObject->getWorldTransform().getBasis() * normal;
    RayHitRecord record{float(result.m_hitFraction), ToVec(normal.normalized()), collider};
    if (all_ != nullptr) {
      all_->push_back(RaycastHit{Vec3(0.0f), record.normal, record.fraction, collider, nullptr});
      return m_closestHitFraction;  // keep the whole ray
    }
    // The null test accepts a first hit at the very end of the ray, where 1.0 is not less than the
    // initial 1.0.
    if (record.fraction < best.fraction || best.collider == nullptr) best = record;
    // Shortening the ray lets Bullet pass over anything farther than this hit.
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    return m_closestHitFraction;
  }

  RayHitRecord best;

 private:
  LayerMask layers_;
  QueryTriggers triggers_;
  std::vector<RaycastHit>* all_;
};

class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCallback(const btCollisionObject& query, LayerMask layers, QueryTriggers triggers,
                  std::vector<Collider*>& out)
      : query_(query), layers_(layers), triggers_(triggers), out_(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ProxySeen(proxy, layers_, triggers_);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Negative distance means penetration, so shapes that merely touch or lie within the contact
    // margin do not count.
    if (!(point.getDistance() < 0)) return 0;
    // Bullet may put the query sphere on either side of the pair.
    const btCollisionObjectWrapper* other = a->getCollisionObject() == &query_ ? b : a;
    // The wrapper holds the child shape for compound bodies, and every shape knows its collider.
    auto* collider = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
    // A pair can report several contact points, so a collider already listed is not added again.
    if (collider != nullptr && SeenBy(*collider, layers_, triggers_) &&
        std::find(out_.begin(), out_.end(), collider) == out_.end()) {
      out_.push_back(collider);
    }
    return 0;
  }

 private:
  const btCollisionObject& query_;
  LayerMask layers_;
  QueryTriggers triggers_;
  std::vector<Collider*>& out_;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, LayerMask layers,
                                                QueryTriggers triggers) {
  Flush();
  const Vec3 unit = Unit(direction);
  // Written as a negation so that a NaN distance is refused along with zero and negative ones.
  if (unit == Vec3(0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
  const float length = std::min(maxDistance, kFarAway);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * length);
  RayCallback callback(layers, triggers, nullptr);
  impl_->world.rayTest(from, to, callback);
  if (callback.best.collider == nullptr) return std::nullopt;
  RaycastHit hit;
  // The direction has unit length, so a fraction of 0.25 on a 40 unit ray is a distance of 10.
  hit.distance = callback.best.fraction * length;
  hit.point = origin + unit * hit.distance;
  hit.normal = callback.best.normal;
  hit.collider = callback.best.collider;
  hit.rigidbody = callback.best.collider->body_;
  return hit;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, LayerMask layers,
                                                 QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  RaycastAll(origin, direction, maxDistance, layers, triggers, hits);
  return hits;
}

void PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                              LayerMask layers, QueryTriggers triggers,
                              std::vector<RaycastHit>& hits) {
  Flush();
  // Cleared before the input checks, so a refused ray leaves an empty list rather than the
  // previous call's hits.
  hits.clear();
  const Vec3 unit = Unit(direction);
  if (unit == Vec3(0.0f) || !(maxDistance > 0.0f)) return;
  const float length = std::min(maxDistance, kFarAway);
  RayCallback callback(layers, triggers, &hits);
  impl_->world.rayTest(ToBt(origin), ToBt(origin + unit * length), callback);
  // Bullet reports hits in the order it meets the objects' bounds, not by distance.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
    // Distances are still fractions here, which sort the same way because all share one ray
    // length. Equal ones fall back to registration order, keeping the result repeatable.
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->serial_ < y.collider->serial_;
  });
  // Only now does distance become scene units: 0.5 on a 20 unit ray turns into 10, from which the
  // point follows.
  for (RaycastHit& hit : hits) {
    hit.distance *= length;
    hit.point = origin + unit * hit.distance;
    hit.rigidbody = hit.collider->body_;
  }
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                   LayerMask layers, QueryTriggers triggers) {
  Flush();
  std::vector<Collider*> found;
  if (!(radius > 0.0f)) return found;
  btSphereShape sphere(radius);
  // The query object lives on the stack and is never added to the world, so nothing has to be
  // removed afterwards.
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback callback(query, layers, triggers, found);
  impl_->world.contactTest(&query, callback);
  // Sorting by serial gives registration order, independent of the order in which Bullet visits
  // objects.
  std::sort(found.begin(), found.end(),
            [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
  return found;
}

}  // namespace rl
