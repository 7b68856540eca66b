#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsDetail.h"
#include "platform/physics/Rigidbody.h"

namespace rl {

using physics_detail::Kind;
using physics_detail::ObjectInfo;
using physics_detail::Pose;
using physics_detail::ToBt;
using physics_detail::ToPose;
using physics_detail::ToVec;
using physics_detail::WorldPoseOf;

namespace {

// Bodies below these speeds (scene units / s, radians / s) for two seconds fall asleep.
constexpr btScalar kSleepLinear = 0.05;
constexpr btScalar kSleepAngular = 0.05;
// Rays of unlimited length end this far away (scene units).
constexpr float kFarAway = 1.0e5f;

const ObjectInfo* InfoOf(const btCollisionObject* object) {
  return object != nullptr ? static_cast<const ObjectInfo*>(object->getUserPointer()) : nullptr;
}

/// The collider behind a point of contact or a ray hit: the object's own collider, or the child
/// of a body's compound shape at `childIndex`.
Collider* ColliderAt(const btCollisionObject* object, int childIndex) {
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
bool MayMeet(const btCollisionObject* a, const btCollisionObject* b) {
  const ObjectInfo* ia = InfoOf(a);
  const ObjectInfo* ib = InfoOf(b);
  if (ia == nullptr || ib == nullptr) return true;
  if (ia->body != nullptr && ia->body == ib->body) return false;
  if (ia->trigger || ib->trigger) return true;
  return ia->kind == Kind::Dynamic || ib->kind == Kind::Dynamic;
}

bool SeenBy(const Collider& collider, LayerMask layers, QueryTriggers triggers) {
  if (triggers == QueryTriggers::Ignore && collider.IsTrigger()) return false;
  const int layer = collider.Owner().Layer();
  return layer >= 0 && layer < 32 && (layers & LayerBit(layer)) != 0;
}

/// Lets an object-level query through the broadphase when any collider of the object might
/// qualify; compound children are checked one by one when they are hit.
bool ProxySeen(const btBroadphaseProxy* proxy, LayerMask layers, QueryTriggers triggers) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const ObjectInfo* info = InfoOf(object);
  if (info == nullptr) return false;
  if (info->collider != nullptr) return SeenBy(*info->collider, layers, triggers);
  return true;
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

struct RayHitRecord {
  float fraction = 1.0f;
  Vec3 normal{0.0f};
  Collider* collider = nullptr;
};

class RayCallback final : public btCollisionWorld::RayResultCallback {
 public:
  RayCallback(LayerMask layers, QueryTriggers triggers, std::vector<RayHitRecord>* all)
      : layers_(layers), triggers_(triggers), all_(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ProxySeen(proxy, layers_, triggers_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                           bool normalInWorldSpace) override {
    const int child =
        result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = ColliderAt(result.m_collisionObject, child);
    if (collider == nullptr || !SeenBy(*collider, layers_, triggers_)) return m_closestHitFraction;
    btVector3 normal = result.m_hitNormalLocal;
    if (!normalInWorldSpace)
      normal = result.m_collisionObject->getWorldTransform().getBasis() * normal;
    RayHitRecord record{float(result.m_hitFraction), ToVec(normal.normalized()), collider};
    if (all_ != nullptr) {
      all_->push_back(record);
      return m_closestHitFraction;  // keep the whole ray
    }
    if (record.fraction < best.fraction || best.collider == nullptr) best = record;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    return m_closestHitFraction;
  }

  RayHitRecord best;

 private:
  LayerMask layers_;
  QueryTriggers triggers_;
  std::vector<RayHitRecord>* all_;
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
    if (!(point.getDistance() < 0)) return 0;
    const btCollisionObjectWrapper* other = a->getCollisionObject() == &query_ ? b : a;
    // The wrapper holds the child shape for compound bodies, and every shape knows its collider.
    auto* collider = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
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

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration;
  Dispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;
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

// ---------------------------------------------------------------------------------------------
// Registration

Rigidbody* PhysicsWorld::FindBodyFor(const Collider& collider, const Rigidbody* except) const {
  for (const SceneObject* o = &collider.Owner(); o != nullptr; o = o->Parent()) {
    for (const auto& behaviour : o->Behaviours()) {
      if (!behaviour->GetType().IsA(Rigidbody::StaticType())) continue;
      auto* body = static_cast<Rigidbody*>(behaviour.get());
      if (body != except && body->world_ == this) return body;
    }
  }
  return nullptr;
}

void PhysicsWorld::Attach(Collider& collider, Rigidbody* body) {
  const bool solid = body != nullptr && !collider.isTrigger_;
  Rigidbody* old = collider.body_;
  if (old != nullptr) {
    auto it = std::find(old->solids_.begin(), old->solids_.end(), &collider);
    if (it != old->solids_.end()) {
      old->solids_.erase(it);
      // The old body's shape may still hold this collider's shape until it is rebuilt.
      if (collider.shape_ != nullptr && collider.object_ == nullptr) {
        impl_->graveyard.push_back(collider.shape_);
        collider.shape_ = nullptr;
      }
      old->MarkForBuild();
    }
  }
  DestroyColliderObject(collider);
  collider.body_ = body;
  if (solid) {
    auto& solids = body->solids_;
    auto at = std::find_if(solids.begin(), solids.end(),
                           [&](const Collider* c) { return c->serial_ > collider.serial_; });
    solids.insert(at, &collider);
    collider.needsBuild_ = false;
    body->MarkForBuild();
  } else if (!collider.needsBuild_) {
    collider.needsBuild_ = true;
    pendingColliders_.push_back(&collider);
  }
}

void PhysicsWorld::Register(Collider& collider) {
  if (collider.world_ != nullptr) return;
  collider.world_ = this;
  collider.serial_ = nextSerial_++;
  collider.body_ = nullptr;
  collider.needsBuild_ = false;
  colliders_.push_back(&collider);
  Attach(collider, FindBodyFor(collider, nullptr));
}

void PhysicsWorld::Unregister(Collider& collider, bool raiseExits) {
  if (collider.world_ != this) return;
  // Bodies resting on it would otherwise sleep on in mid-air.
  for (const LiveContact& contact : live_) {
    if (contact.ca != &collider && contact.cb != &collider) continue;
    const Collider* other = contact.ca == &collider ? contact.cb : contact.ca;
    Rigidbody* body = other->body_;
    if (body != nullptr && body->rb_ != nullptr && body->inWorld_ && !body->builtKinematic_) {
      body->rb_->activate(true);
    }
  }
  if (raiseExits) {
    EndContactsOf(collider);
  } else {
    ++endings_;
    std::erase_if(live_,
                  [&](const LiveContact& c) { return c.ca == &collider || c.cb == &collider; });
  }
  if (collider.world_ != this) return;  // an exit callback already took it out
  if (Rigidbody* body = collider.body_) {
    auto it = std::find(body->solids_.begin(), body->solids_.end(), &collider);
    if (it != body->solids_.end()) {
      body->solids_.erase(it);
      body->MarkForBuild();
    }
  }
  DestroyColliderObject(collider);
  if (collider.shape_ != nullptr) impl_->graveyard.push_back(collider.shape_);
  collider.shape_ = nullptr;
  std::erase(colliders_, &collider);
  std::erase(pendingColliders_, &collider);
  collider.world_ = nullptr;
  collider.body_ = nullptr;
  collider.needsBuild_ = false;
}

void PhysicsWorld::Register(Rigidbody& body) {
  if (body.world_ != nullptr) return;
  body.world_ = this;
  body.serial_ = nextSerial_++;
  body.needsBuild_ = false;
  bodies_.push_back(&body);
  body.MarkForBuild();
  // Colliders below that now belong to this body rather than to one further up, or to none.
  for (Collider* collider : body.Owner().GetComponentsInChildren<Collider>()) {
    if (collider->world_ == this && collider->body_ != &body &&
        FindBodyFor(*collider, nullptr) == &body) {
      Attach(*collider, &body);
    }
  }
}

void PhysicsWorld::Unregister(Rigidbody& body) {
  if (body.world_ != this) return;
  DestroyJointsOf(body);
  if (body.rb_ != nullptr) {
    body.velocity_ = ToVec(body.rb_->getLinearVelocity());
    body.angularVelocity_ = ToVec(body.rb_->getAngularVelocity());
  }
  RemoveBodyFromWorld(body);
  // Its colliders move to the next body up, or become static.
  std::vector<Collider*> riders;
  for (Collider* collider : colliders_) {
    if (collider->body_ == &body) riders.push_back(collider);
  }
  for (Collider* collider : riders) Attach(*collider, FindBodyFor(*collider, &body));
  delete body.rb_;
  body.rb_ = nullptr;
  if (body.compound_ != nullptr) impl_->graveyard.push_back(body.compound_);
  body.compound_ = nullptr;
  delete body.info_;
  body.info_ = nullptr;
  body.solids_.clear();
  std::erase(bodies_, &body);
  std::erase(pendingBodies_, &body);
  body.world_ = nullptr;
  body.needsBuild_ = false;
  body.written_ = false;
}

void PhysicsWorld::Register(Joint& joint) {
  if (joint.world_ != nullptr) return;
  joint.world_ = this;
  joints_.push_back(&joint);
  pendingJoints_.push_back(&joint);
}

void PhysicsWorld::Unregister(Joint& joint) {
  if (joint.world_ != this) return;
  DestroyConstraint(joint);
  std::erase(joints_, &joint);
  std::erase(pendingJoints_, &joint);
  joint.world_ = nullptr;
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
  if (collider.world_ != this) return;
  const bool wantsOwnObject = collider.body_ == nullptr || collider.isTrigger_;
  const bool hasOwnObject = collider.object_ != nullptr || collider.needsBuild_;
  if (wantsOwnObject != hasOwnObject) {
    Attach(collider, collider.body_);
    return;
  }
  if (!wantsOwnObject) {
    collider.body_->MarkForBuild();
    return;
  }
  if (collider.object_ == nullptr) return;  // built at the next flush anyway
  // Resize in place, so rays and overlaps see the new volume at once.
  btCollisionObject& object = *collider.object_;
  btCollisionShape* old = collider.shape_;
  collider.builtScale_ = collider.Owner().GetTransform().LossyScale();
  collider.shape_ = collider.MakeShape(collider.builtScale_);
  collider.shape_->setUserPointer(&collider);
  object.setCollisionShape(collider.shape_);
  object.setFriction(collider.friction_.value);
  object.setRestitution(collider.bounciness_.value);
  const Pose pose =
      WorldPoseOf(collider.Owner()) * Pose{collider.center_ * collider.builtScale_, {}};
  object.setWorldTransform(ToBt(pose));
  // Contact algorithms remember the shape they were made for.
  impl_->world.getPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(),
                                                   &impl_->dispatcher);
  impl_->world.updateSingleAabb(&object);
  impl_->graveyard.push_back(old);
}

void PhysicsWorld::BodyChanged(Rigidbody& body) {
  if (body.world_ != this || body.needsBuild_) return;
  body.needsBuild_ = true;
  pendingBodies_.push_back(&body);
}

void PhysicsWorld::JointChanged(Joint& joint) {
  if (joint.world_ != this) return;
  DestroyConstraint(joint);
  if (joint.framesB_ != joint.connectedBody_.Get()) joint.framesKnown_ = false;
  pendingJoints_.push_back(&joint);
}

void PhysicsWorld::Teleport(Rigidbody& body) {
  if (body.world_ != this || body.rb_ == nullptr || body.needsBuild_) return;
  const Pose pose = WorldPoseOf(body.Owner()) * Pose{body.offsetPosition_, body.offsetRotation_};
  body.rb_->setCenterOfMassTransform(ToBt(pose));
  body.rb_->setInterpolationWorldTransform(ToBt(pose));
  const Transform& t = body.GetTransform();
  body.writtenLocalPosition_ = t.LocalPosition();
  body.writtenLocalRotation_ = t.LocalRotation();
  body.writtenParent_ = body.Owner().Parent();
  body.written_ = true;
  if (body.inWorld_) impl_->world.updateSingleAabb(body.rb_);
  if (!body.builtKinematic_) body.rb_->activate(true);
}

// ---------------------------------------------------------------------------------------------
// Building Bullet objects

void PhysicsWorld::Flush() {
  if (pendingBodies_.empty() && pendingColliders_.empty() && pendingJoints_.empty() &&
      impl_->graveyard.empty()) {
    return;
  }
  bool built = !pendingJoints_.empty();
  // Loop until quiet, so a build that marks more is finished here too.
  while (!pendingBodies_.empty() || !pendingColliders_.empty()) {
    std::vector<Rigidbody*> bodies;
    bodies.swap(pendingBodies_);
    for (Rigidbody* body : bodies) {
      if (body->world_ == this && body->needsBuild_) {
        BuildBody(*body);
        built = true;
      }
    }
    std::vector<Collider*> colliders;
    colliders.swap(pendingColliders_);
    for (Collider* collider : colliders) {
      if (collider->world_ == this && collider->needsBuild_) {
        BuildCollider(*collider);
        built = true;
      }
    }
  }
  pendingJoints_.clear();
  if (built) {
    for (Joint* joint : joints_) {
      if (joint->constraint_ == nullptr) BuildJoint(*joint);
    }
  }
  for (btCollisionShape* shape : impl_->graveyard) delete shape;
  impl_->graveyard.clear();
}

void PhysicsWorld::DestroyColliderObject(Collider& collider) {
  if (collider.object_ == nullptr) return;
  impl_->world.removeCollisionObject(collider.object_);
  delete collider.object_;
  collider.object_ = nullptr;
  delete collider.info_;
  collider.info_ = nullptr;
  if (collider.shape_ != nullptr) impl_->graveyard.push_back(collider.shape_);
  collider.shape_ = nullptr;
}

void PhysicsWorld::BuildCollider(Collider& collider) {
  DestroyColliderObject(collider);
  collider.needsBuild_ = false;
  collider.builtScale_ = collider.Owner().GetTransform().LossyScale();
  collider.shape_ = collider.MakeShape(collider.builtScale_);
  collider.shape_->setUserPointer(&collider);

  auto* info = new ObjectInfo;
  info->collider = &collider;
  info->body = collider.body_;
  info->kind = collider.body_ == nullptr      ? Kind::Static
               : collider.body_->isKinematic_ ? Kind::Kinematic
                                              : Kind::Dynamic;
  info->trigger = collider.isTrigger_;
  collider.info_ = info;

  auto* object = new btCollisionObject;
  object->setCollisionShape(collider.shape_);
  object->setUserPointer(info);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (collider.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  object->setFriction(collider.friction_.value);
  object->setRestitution(collider.bounciness_.value);
  const Pose pose =
      WorldPoseOf(collider.Owner()) * Pose{collider.center_ * collider.builtScale_, {}};
  object->setWorldTransform(ToBt(pose));
  object->setInterpolationWorldTransform(ToBt(pose));
  // Static solids rest like Bullet's own static bodies; triggers stay awake (see Dispatcher).
  object->forceActivationState(collider.isTrigger_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  collider.object_ = object;
  impl_->world.addCollisionObject(object, btBroadphaseProxy::DefaultFilter,
                                  btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::RemoveBodyFromWorld(Rigidbody& body) {
  if (!body.inWorld_) return;
  impl_->world.removeRigidBody(body.rb_);
  body.inWorld_ = false;
}

void PhysicsWorld::BuildBody(Rigidbody& body) {
  SceneObject& owner = body.Owner();
  const Transform& transform = owner.GetTransform();
  const bool kinematic = body.isKinematic_;
  const Pose oldOffset{body.offsetPosition_, body.offsetRotation_};

  // Where the object stands: a dynamic body that code has not moved knows it best.
  Pose objectPose = WorldPoseOf(owner);
  Vec3 velocity = body.velocity_;
  Vec3 angularVelocity = body.angularVelocity_;
  if (body.rb_ != nullptr && body.inWorld_ && !body.builtKinematic_) {
    const bool moved = body.written_ && (transform.LocalPosition() != body.writtenLocalPosition_ ||
                                         transform.LocalRotation() != body.writtenLocalRotation_ ||
                                         owner.Parent() != body.writtenParent_);
    if (!moved) objectPose = ToPose(body.rb_->getWorldTransform()) * oldOffset.Inverse();
    if (!kinematic) {
      velocity = ToVec(body.rb_->getLinearVelocity());
      angularVelocity = ToVec(body.rb_->getAngularVelocity());
    }
  }
  if (kinematic) velocity = angularVelocity = Vec3(0.0f);
  if (body.freezeRotation_) angularVelocity = Vec3(0.0f);
  RemoveBodyFromWorld(body);

  // The shape: the one collider's own, or a compound of all of them.
  if (body.compound_ != nullptr) impl_->graveyard.push_back(body.compound_);
  body.compound_ = nullptr;
  btCollisionShape* shape = nullptr;
  btVector3 inertia(0, 0, 0);
  const btScalar mass = body.mass_.value;
  Pose offset;
  auto remake = [&](Collider& c) {
    if (c.shape_ != nullptr) impl_->graveyard.push_back(c.shape_);
    c.builtScale_ = c.Owner().GetTransform().LossyScale();
    c.shape_ = c.MakeShape(c.builtScale_);
    c.shape_->setUserPointer(&c);
  };
  const auto& solids = body.solids_;
  if (solids.empty()) {
    auto* empty = new btCompoundShape(false, 0);
    body.compound_ = empty;
    shape = empty;
    const btScalar moment = 0.1 * mass;  // a ball of half a unit across
    inertia = btVector3(moment, moment, moment);
  } else if (solids.size() == 1 && &solids.front()->Owner() == &owner) {
    Collider& c = *solids.front();
    remake(c);
    shape = c.shape_;
    offset.position = c.center_ * c.builtScale_;
    shape->calculateLocalInertia(mass, inertia);
  } else {
    auto* compound = new btCompoundShape(false, int(solids.size()));
    std::vector<btScalar> masses;
    float totalVolume = 0.0f;
    for (Collider* c : solids) {
      remake(*c);
      const Pose child =
          physics_detail::RelativePoseOf(c->Owner(), owner) * Pose{c->center_ * c->builtScale_, {}};
      compound->addChildShape(ToBt(child), c->shape_);
      const float volume = c->Volume(c->builtScale_);
      masses.push_back(volume);
      totalVolume += volume;
    }
    for (btScalar& m : masses) {
      m = totalVolume > 0.0f ? m / totalVolume * mass : mass / btScalar(masses.size());
    }
    if (!kinematic) {
      // The body turns about its centre of mass along its principal axes.
      btTransform principal;
      compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
      const btTransform toPrincipal = principal.inverse();
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        compound->updateChildTransform(i, toPrincipal * compound->getChildTransform(i), false);
      }
      compound->recalculateLocalAabb();
      offset = ToPose(principal);
    }
    body.compound_ = compound;
    shape = compound;
  }
  body.offsetPosition_ = offset.position;
  body.offsetRotation_ = offset.rotation;

  btRigidBody* rb = body.rb_;
  if (rb == nullptr) {
    btRigidBody::btRigidBodyConstructionInfo construction(kinematic ? 0.0 : mass, nullptr, shape,
                                                          inertia);
    rb = new btRigidBody(construction);
    body.rb_ = rb;
    body.info_ = new ObjectInfo;
    body.info_->body = &body;
    rb->setUserPointer(body.info_);
  } else {
    rb->setCollisionShape(shape);
  }
  body.info_->kind = kinematic ? Kind::Kinematic : Kind::Dynamic;

  int flags = rb->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) {
    rb->setMassProps(0.0, btVector3(0, 0, 0));
    // Mass 0 marks a body static; a kinematic one must not be, or Bullet never derives its
    // velocity from its moves and nothing it pushes feels it.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    rb->setMassProps(mass, inertia);
  }
  rb->setCollisionFlags(flags);
  rb->setFlags(body.useGravity_ && !kinematic ? 0 : BT_DISABLE_WORLD_GRAVITY);
  rb->setDamping(btScalar(1.0) - std::exp(-btScalar(body.drag_.value)),
                 btScalar(1.0) - std::exp(-btScalar(body.angularDrag_.value)));
  rb->setAngularFactor(body.freezeRotation_ ? 0.0 : 1.0);
  rb->setSleepingThresholds(kSleepLinear, kSleepAngular);
  const Collider* material = solids.empty() ? nullptr : solids.front();
  rb->setFriction(material != nullptr ? material->friction_.value : 0.6f);
  rb->setRestitution(material != nullptr ? material->bounciness_.value : 0.0f);

  const btTransform pose = ToBt(objectPose * offset);
  rb->setCenterOfMassTransform(pose);
  rb->setInterpolationWorldTransform(pose);
  rb->setLinearVelocity(ToBt(velocity));
  rb->setAngularVelocity(ToBt(angularVelocity));
  rb->setInterpolationLinearVelocity(ToBt(velocity));
  rb->setInterpolationAngularVelocity(ToBt(angularVelocity));
  rb->clearForces();
  rb->updateInertiaTensor();

  impl_->world.addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (kinematic) {
    rb->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb->forceActivationState(ACTIVE_TAG);
    rb->setDeactivationTime(0);
    rb->setGravity(body.useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
  }
  body.inWorld_ = true;
  body.needsBuild_ = false;
  body.builtKinematic_ = kinematic;
  body.writtenLocalPosition_ = transform.LocalPosition();
  body.writtenLocalRotation_ = transform.LocalRotation();
  body.writtenParent_ = owner.Parent();
  body.written_ = true;
  body.velocity_ = velocity;
  body.angularVelocity_ = angularVelocity;

  // Joint frames are kept in the bodies' centre-of-mass frames, which just moved.
  if (!(offset == oldOffset)) DestroyJointsOf(body);
}

void PhysicsWorld::BuildJoint(Joint& joint) {
  Rigidbody* a = joint.Owner().GetComponent<Rigidbody>();
  Rigidbody* b = joint.connectedBody_.Get();
  if (a == nullptr || a->world_ != this || !a->Built() || a == b) return;
  if (b != nullptr && (b->world_ != this || !b->Built())) return;
  if (!joint.framesKnown_ || joint.framesB_ != b) {
    // The rest pose is the pose the two objects have now, kept in each object's own frame.
    const Vec3 scale = joint.Owner().GetTransform().LossyScale();
    joint.frameInA_.position = joint.anchor_ * scale;
    joint.frameInA_.rotation = physics_detail::BasisFromAxes(joint.axis_, joint.SecondaryAxis());
    const Pose world =
        WorldPoseOf(a->Owner()) * Pose{joint.frameInA_.position, joint.frameInA_.rotation};
    const Pose inB = b != nullptr ? WorldPoseOf(b->Owner()).Inverse() * world : world;
    joint.frameInB_ = JointFrame{inB.position, inB.rotation};
    joint.framesKnown_ = true;
    joint.framesB_ = b;
  }
  auto toBody = [](const Rigidbody* body, const JointFrame& frame) {
    const Pose inObject{frame.position, frame.rotation};
    const Pose p = body != nullptr
                       ? Pose{body->offsetPosition_, body->offsetRotation_}.Inverse() * inObject
                       : inObject;
    return JointFrame{p.position, p.rotation};
  };
  joint.constraint_ = joint.MakeConstraint(*a->rb_, b != nullptr ? b->rb_ : nullptr,
                                           toBody(a, joint.frameInA_), toBody(b, joint.frameInB_));
  impl_->world.addConstraint(joint.constraint_, !joint.enableCollision_);
  joint.builtA_ = a;
  joint.builtB_ = b;
}

void PhysicsWorld::DestroyConstraint(Joint& joint) {
  if (joint.constraint_ == nullptr) return;
  impl_->world.removeConstraint(joint.constraint_);
  delete joint.constraint_;
  joint.constraint_ = nullptr;
  joint.builtA_ = nullptr;
  joint.builtB_ = nullptr;
  if (joint.world_ == this) pendingJoints_.push_back(&joint);
}

void PhysicsWorld::DestroyJointsOf(Rigidbody& body) {
  for (Joint* joint : joints_) {
    if (joint->builtA_ == &body || joint->builtB_ == &body) DestroyConstraint(*joint);
  }
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::OnPhysicsStep(Scene& /*scene*/, float seconds) {
  Step(seconds);
}

void PhysicsWorld::SyncTransforms() {
  Flush();
  SyncFromObjects(false);
  impl_->world.updateAabbs();
}

void PhysicsWorld::SyncFromObjects(bool dynamicTeleports) {
  for (Collider* collider : colliders_) {
    btCollisionObject* object = collider->object_;
    if (object == nullptr) continue;
    const Pose pose =
        WorldPoseOf(collider->Owner()) * Pose{collider->center_ * collider->builtScale_, {}};
    object->setWorldTransform(ToBt(pose));
  }
  for (Rigidbody* body : bodies_) {
    if (!body->inWorld_) continue;
    btRigidBody& rb = *body->rb_;
    const Pose offset{body->offsetPosition_, body->offsetRotation_};
    if (body->builtKinematic_) {
      // Only the world transform: Bullet derives the velocity from the move since the last step.
      rb.setWorldTransform(ToBt(WorldPoseOf(body->Owner()) * offset));
      if (body->compound_ != nullptr && !body->solids_.empty()) {
        // Children of a kinematic body may be animated relative to it.
        auto* compound = static_cast<btCompoundShape*>(body->compound_);
        bool changed = false;
        for (int i = 0; i < compound->getNumChildShapes() && i < int(body->solids_.size()); ++i) {
          const Collider& c = *body->solids_[std::size_t(i)];
          const btTransform child = ToBt(physics_detail::RelativePoseOf(c.Owner(), body->Owner()) *
                                         Pose{c.center_ * c.builtScale_, {}});
          if (!(child == compound->getChildTransform(i))) {
            compound->updateChildTransform(i, child, false);
            changed = true;
          }
        }
        if (changed) compound->recalculateLocalAabb();
      }
    } else if (dynamicTeleports && body->written_) {
      const Transform& t = body->GetTransform();
      if (t.LocalPosition() != body->writtenLocalPosition_ ||
          t.LocalRotation() != body->writtenLocalRotation_ ||
          body->Owner().Parent() != body->writtenParent_) {
        Teleport(*body);
      }
    }
  }
}

void PhysicsWorld::Step(float seconds) {
  if (!(seconds > 0.0f)) return;
  lastStep_ = seconds;
  Flush();
  SyncFromObjects(true);
  impl_->world.stepSimulation(seconds, 0);
  WriteBack();
  CollectContacts();
  DeliverContacts();
  Flush();  // what the callbacks changed is ready for the queries of this frame
}

void PhysicsWorld::WriteBack() {
  // Parents first, so a child bone's local pose is taken against its parent's new pose.
  auto& order = impl_->order;
  order.clear();
  for (Rigidbody* body : bodies_) {
    if (!body->inWorld_ || body->builtKinematic_) continue;
    if (body->written_ && !body->rb_->isActive()) continue;  // asleep: nothing moved
    int depth = 0;
    for (const SceneObject* p = body->Owner().Parent(); p != nullptr; p = p->Parent()) ++depth;
    order.emplace_back(depth, body);
  }
  for (std::size_t i = 1; i < order.size(); ++i) {  // insertion sort: stable and usually sorted
    auto item = order[i];
    std::size_t j = i;
    for (; j > 0 && order[j - 1].first > item.first; --j) order[j] = order[j - 1];
    order[j] = item;
  }
  for (const auto& [depth, body] : order) {
    const Pose offset{body->offsetPosition_, body->offsetRotation_};
    const Pose pose = ToPose(body->rb_->getWorldTransform()) * offset.Inverse();
    SceneObject& owner = body->Owner();
    Transform& t = owner.GetTransform();
    if (const SceneObject* parent = owner.Parent()) {
      const Pose parentPose = WorldPoseOf(*parent);
      const Vec3 parentScale = parent->GetTransform().LossyScale();
      const Pose local = parentPose.Inverse() * pose;
      t.SetLocalPosition(local.position / parentScale);
      t.SetLocalRotation(local.rotation);
    } else {
      t.SetLocalPosition(pose.position);
      t.SetLocalRotation(pose.rotation);
    }
    body->writtenLocalPosition_ = t.LocalPosition();
    body->writtenLocalRotation_ = t.LocalRotation();
    body->writtenParent_ = owner.Parent();
    body->written_ = true;
  }
}

// ---------------------------------------------------------------------------------------------
// Contacts

void PhysicsWorld::CollectContacts() {
  points_.clear();
  next_.clear();
  btDispatcher& dispatcher = impl_->dispatcher;
  std::uint32_t order = 0;
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (!(point.getDistance() < 0)) continue;
      Collider* c0 = ColliderAt(o0, point.m_index0);
      Collider* c1 = ColliderAt(o1, point.m_index1);
      if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
      if (c0->world_ != this || c1->world_ != this) continue;
      const bool trigger = c0->isTrigger_ || c1->isTrigger_;
      if (!trigger) {
        const bool dynamic0 = c0->body_ != nullptr && !c0->body_->builtKinematic_;
        const bool dynamic1 = c1->body_ != nullptr && !c1->body_->builtKinematic_;
        if (!dynamic0 && !dynamic1) continue;
      }
      RawPoint raw;
      raw.trigger = trigger;
      raw.order = order++;
      raw.point = ToVec((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5);
      raw.separation = float(point.getDistance());
      Vec3 normal = ToVec(point.m_normalWorldOnB);  // from body 1 towards body 0
      if (c0->serial_ > c1->serial_) {
        std::swap(c0, c1);
        normal = -normal;
      }
      raw.a = c0->serial_;
      raw.b = c1->serial_;
      raw.ca = c0;
      raw.cb = c1;
      raw.normalOnB = normal;
      points_.push_back(raw);
    }
  }
  std::sort(points_.begin(), points_.end(), [](const RawPoint& x, const RawPoint& y) {
    if (x.a != y.a) return x.a < y.a;
    if (x.b != y.b) return x.b < y.b;
    if (x.trigger != y.trigger) return x.trigger < y.trigger;
    return x.order < y.order;
  });
  for (std::uint32_t i = 0; i < points_.size(); ++i) {
    const RawPoint& raw = points_[i];
    if (!next_.empty() && next_.back().a == raw.a && next_.back().b == raw.b &&
        next_.back().trigger == raw.trigger) {
      ++next_.back().pointCount;
      continue;
    }
    LiveContact contact;
    contact.a = raw.a;
    contact.b = raw.b;
    contact.trigger = raw.trigger;
    contact.ca = raw.ca;
    contact.cb = raw.cb;
    contact.pointBegin = i;
    contact.pointCount = 1;
    next_.push_back(contact);
  }
}

namespace {
template <class C>
bool KeyLess(const C& x, const C& y) {
  if (x.a != y.a) return x.a < y.a;
  if (x.b != y.b) return x.b < y.b;
  return x.trigger < y.trigger;
}
}  // namespace

PhysicsWorld::LiveContact* PhysicsWorld::FindLive(const LiveContact& key) {
  auto it =
      std::lower_bound(live_.begin(), live_.end(), key,
                       [](const LiveContact& x, const LiveContact& y) { return KeyLess(x, y); });
  return it == live_.end() || KeyLess(key, *it) ? nullptr : &*it;
}

void PhysicsWorld::DeliverContacts() {
  events_.clear();
  // Merge the contacts of the last step with this step's: both lists are sorted by key. A pair
  // that goes on keeps what each side has heard of it.
  std::size_t i = 0;
  auto ended = [&](const LiveContact& old) {
    if (old.heardA || old.heardB) events_.push_back({Phase::Exit, old});
  };
  for (LiveContact& now : next_) {
    while (i < live_.size() && KeyLess(live_[i], now)) ended(live_[i++]);
    if (i < live_.size() && !KeyLess(now, live_[i])) {
      now.heardA = live_[i].heardA;
      now.heardB = live_[i].heardB;
      ++i;
    }
  }
  for (; i < live_.size(); ++i) ended(live_[i]);
  for (const LiveContact& now : next_) events_.push_back({Phase::Stay, now});
  live_.swap(next_);
  // Callbacks may end contacts (disabling a collider raises its exits at once) but cannot add
  // any; Deliver checks each pair against the live list before each side hears of it.
  for (std::size_t e = 0; e < events_.size(); ++e) {
    const ContactEvent event = events_[e];
    Deliver(event);
  }
}

void PhysicsWorld::EndContactsOf(Collider& collider) {
  ++endings_;
  std::vector<LiveContact> ended;
  std::erase_if(live_, [&](const LiveContact& c) {
    if (c.ca != &collider && c.cb != &collider) return false;
    if (c.heardA || c.heardB) ended.push_back(c);
    return true;
  });
  for (LiveContact& contact : ended) {
    contact.pointCount = 0;
    Deliver({Phase::Exit, contact});
  }
}

void PhysicsWorld::Deliver(const ContactEvent& event) {
  Impl& impl = *impl_;
  if (impl.scratch.size() <= impl.depth) impl.scratch.push_back(std::make_unique<Collision>());
  Collision& collision = *impl.scratch[impl.depth];
  ++impl.depth;

  auto velocityOf = [](const Collider& c) {
    const Rigidbody* body = c.body_;
    return body != nullptr && body->rb_ != nullptr ? ToVec(body->rb_->getLinearVelocity())
                                                   : Vec3(0.0f);
  };
  const bool exit = event.phase == Phase::Exit;
  // Only a callback that ended contacts can have ended this one: look again only then.
  std::uint64_t checked = endings_;
  bool alive = exit || FindLive(event.contact) != nullptr;
  auto still = [&]() {
    if (exit || checked == endings_) return alive;
    checked = endings_;
    alive = FindLive(event.contact) != nullptr;
    return alive;
  };
  // Each side hears enter once, then stay every step, then exit once, and exit only after an
  // enter: a side whose enter a callback pre-empted hears nothing of the pair.
  auto side = [&](bool sideA) {
    Collider& self = sideA ? *event.contact.ca : *event.contact.cb;
    Collider& other = sideA ? *event.contact.cb : *event.contact.ca;
    Phase phase = Phase::Exit;
    if (exit) {
      if (!(sideA ? event.contact.heardA : event.contact.heardB)) return;
    } else {
      LiveContact* live = still() ? FindLive(event.contact) : nullptr;
      if (live == nullptr) return;
      bool& heard = sideA ? live->heardA : live->heardB;
      phase = heard ? Phase::Stay : Phase::Enter;
      heard = true;
    }
    if (!event.contact.trigger) {
      collision.collider = &other;
      collision.object = &other.Owner();
      collision.rigidbody = other.body_;
      collision.thisCollider = &self;
      collision.relativeVelocity = velocityOf(other) - velocityOf(self);
      collision.contacts.clear();
      const float normalSign = sideA ? 1.0f : -1.0f;
      for (std::uint32_t p = 0; !exit && p < event.contact.pointCount; ++p) {
        const RawPoint& raw = points_[event.contact.pointBegin + p];
        collision.contacts.push_back({raw.point, raw.normalOnB * normalSign, raw.separation});
      }
    }
    SceneObject* receivers[2] = {&self.Owner(), nullptr};
    if (self.body_ != nullptr && &self.body_->Owner() != &self.Owner()) {
      receivers[1] = &self.body_->Owner();
    }
    for (SceneObject* receiver : receivers) {
      if (receiver == nullptr) continue;
      for (std::size_t k = 0; k < receiver->Behaviours().size(); ++k) {
        Behaviour& b = *receiver->Behaviours()[k];
        if (!b.IsActiveAndEnabled()) continue;
        if (!still()) return;
        if (event.contact.trigger) {
          switch (phase) {
            case Phase::Enter:
              b.OnTriggerEnter(other);
              break;
            case Phase::Stay:
              b.OnTriggerStay(other);
              break;
            case Phase::Exit:
              b.OnTriggerExit(other);
              break;
          }
        } else {
          switch (phase) {
            case Phase::Enter:
              b.OnCollisionEnter(collision);
              break;
            case Phase::Stay:
              b.OnCollisionStay(collision);
              break;
            case Phase::Exit:
              b.OnCollisionExit(collision);
              break;
          }
        }
      }
    }
  };
  side(true);
  side(false);
  --impl.depth;
}

// ---------------------------------------------------------------------------------------------
// Queries

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, LayerMask layers,
                                                QueryTriggers triggers) {
  Flush();
  const Vec3 unit = Unit(direction);
  if (unit == Vec3(0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
  const float length = std::min(maxDistance, kFarAway);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * length);
  RayCallback callback(layers, triggers, nullptr);
  impl_->world.rayTest(from, to, callback);
  if (callback.best.collider == nullptr) return std::nullopt;
  RaycastHit hit;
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
  Flush();
  std::vector<RaycastHit> hits;
  const Vec3 unit = Unit(direction);
  if (unit == Vec3(0.0f) || !(maxDistance > 0.0f)) return hits;
  const float length = std::min(maxDistance, kFarAway);
  std::vector<RayHitRecord> records;
  RayCallback callback(layers, triggers, &records);
  impl_->world.rayTest(ToBt(origin), ToBt(origin + unit * length), callback);
  // Bullet reports hits in the order it meets the objects' bounds, not by distance.
  std::sort(records.begin(), records.end(), [](const RayHitRecord& x, const RayHitRecord& y) {
    if (x.fraction != y.fraction) return x.fraction < y.fraction;
    return x.collider->serial_ < y.collider->serial_;
  });
  for (const RayHitRecord& r : records) {
    RaycastHit hit;
    hit.distance = r.fraction * length;
    hit.point = origin + unit * hit.distance;
    hit.normal = r.normal;
    hit.collider = r.collider;
    hit.rigidbody = r.collider->body_;
    hits.push_back(hit);
  }
  return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                   LayerMask layers, QueryTriggers triggers) {
  Flush();
  std::vector<Collider*> found;
  if (!(radius > 0.0f)) return found;
  btSphereShape sphere(radius);
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback callback(query, layers, triggers, found);
  impl_->world.contactTest(&query, callback);
  std::sort(found.begin(), found.end(),
            [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
  return found;
}

}  // namespace rl
