#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMemory.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace rl {

using physics_detail::Pose;
using physics_detail::ToBt;
using physics_detail::ToVec;
using physics_detail::WorldPoseOf;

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
    std::erase(old->riders_, &collider);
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
  if (body != nullptr) body->riders_.push_back(&collider);
  if (solid) {
    auto& solids = body->solids_;
    auto at = std::find_if(solids.begin(), solids.end(),
                           [&](const Collider* c) { return c->serial_ > collider.serial_; });
    solids.insert(at, &collider);
    // Built with the body's shape now, not an object of its own.
    if (collider.needsBuild_) std::erase(pendingColliders_, &collider);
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
  collider.slot_ = std::uint32_t(colliders_.size());
  collider.body_ = nullptr;
  collider.needsBuild_ = false;
  colliders_.push_back(&collider);
  pendingColliders_.reserve(colliders_.capacity());
  flushingColliders_.reserve(colliders_.capacity());
  ReserveContacts(colliders_.capacity());
  ReserveGraveyard();
  Attach(collider, FindBodyFor(collider, nullptr));
}

void PhysicsWorld::Unregister(Collider& collider, bool raiseExits) {
  if (collider.world_ != this) return;
  EndContactsOf(collider, raiseExits);
  if (collider.world_ != this) return;  // an exit callback already took it out
  if (Rigidbody* body = collider.body_) {
    std::erase(body->riders_, &collider);
    auto it = std::find(body->solids_.begin(), body->solids_.end(), &collider);
    if (it != body->solids_.end()) {
      body->solids_.erase(it);
      body->MarkForBuild();
    }
  }
  DestroyColliderObject(collider);
  if (collider.shape_ != nullptr) impl_->graveyard.push_back(collider.shape_);
  collider.shape_ = nullptr;
  Vacate(colliders_, colliderHoles_, collider);
  if (collider.needsBuild_) std::erase(pendingColliders_, &collider);
  collider.world_ = nullptr;
  collider.body_ = nullptr;
  collider.needsBuild_ = false;
}

void PhysicsWorld::Register(Rigidbody& body) {
  if (body.world_ != nullptr) return;
  body.world_ = this;
  body.serial_ = nextSerial_++;
  body.slot_ = std::uint32_t(bodies_.size());
  body.needsBuild_ = false;
  bodies_.push_back(&body);
  pendingBodies_.reserve(bodies_.capacity());
  flushingBodies_.reserve(bodies_.capacity());
  impl_->order.reserve(bodies_.capacity());
  ReserveGraveyard();
  KeepBulletRoom();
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
  // Its colliders move to the next body up, or become static, in the order they registered.
  // Taken out of the body's list first, as moving each one also takes it out of there.
  std::vector<Collider*>& riders = impl_->riders;
  riders.swap(body.riders_);
  std::sort(riders.begin(), riders.end(),
            [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
  for (Collider* collider : riders) Attach(*collider, FindBodyFor(*collider, &body));
  riders.clear();
  delete body.rb_;
  body.rb_ = nullptr;
  if (body.compound_ != nullptr) impl_->graveyard.push_back(body.compound_);
  body.compound_ = nullptr;
  delete body.info_;
  body.info_ = nullptr;
  body.solids_.clear();
  body.riders_.clear();
  Vacate(bodies_, bodyHoles_, body);
  if (body.needsBuild_) std::erase(pendingBodies_, &body);
  body.world_ = nullptr;
  body.needsBuild_ = false;
  body.written_ = false;
}

void PhysicsWorld::Register(Joint& joint) {
  if (joint.world_ != nullptr) return;
  joint.world_ = this;
  joint.slot_ = std::uint32_t(joints_.size());
  joints_.push_back(&joint);
  jointsPending_ = true;
  KeepBulletRoom();
}

void PhysicsWorld::ReserveGraveyard() {
  // At most each collider's shape and each body's compound wait there for the next flush.
  impl_->graveyard.reserve(colliders_.capacity() + bodies_.capacity());
}

void PhysicsWorld::KeepBulletRoom() {
  // Bullet's first need of these would otherwise fall in the step in which people go limp
  // together. Each pair a body joins gets a contact algorithm with small lists of its own
  // (children, manifolds, the pairs of two compounds).
  for (std::size_t size = 16; size <= Impl::kContactBlockBytes; size *= 2) {
    BulletMemory::Keep(size, Impl::kContactBlocksPerBody * BodyCount());
  }
  // The solver's lists double on their way to holding every body and joint that move together.
  const std::size_t members = BodyCount() + (joints_.size() - jointHoles_);
  const std::size_t largest = std::bit_ceil(members * Impl::kSolverBytesPerMember);
  for (std::size_t size = Impl::kContactBlockBytes * 2; size <= largest; size *= 2) {
    BulletMemory::Keep(size, Impl::kSolverBlocksPerSize);
  }
}

void PhysicsWorld::Unregister(Joint& joint) {
  if (joint.world_ != this) return;
  DestroyConstraint(joint);
  Vacate(joints_, jointHoles_, joint);
  joint.world_ = nullptr;
}

template <class T>
void PhysicsWorld::Vacate(std::vector<T*>& list, std::size_t& holes, T& member) {
  list[member.slot_] = nullptr;
  if (++holes * 2 <= list.size()) return;
  std::erase(list, nullptr);
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->slot_ = std::uint32_t(i);
  holes = 0;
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
  collider.builtScale_ = collider.Owner().GetTransform().LossyScale();
  if (!collider.ResizeShape(*collider.shape_, collider.builtScale_)) {
    impl_->graveyard.push_back(collider.shape_);
    collider.shape_ = collider.MakeShape(collider.builtScale_);
    collider.shape_->setUserPointer(&collider);
    object.setCollisionShape(collider.shape_);
  }
  collider.shapeStale_ = false;
  object.setFriction(collider.friction_.value);
  object.setRestitution(collider.bounciness_.value);
  const Pose pose =
      WorldPoseOf(collider.Owner()) * Pose{collider.center_ * collider.builtScale_, {}};
  object.setWorldTransform(ToBt(pose));
  // Contact algorithms remember the shape they were made for, and their manifolds the points
  // found on the old size.
  impl_->world.getPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(),
                                                   &impl_->dispatcher);
  impl_->world.updateSingleAabb(&object);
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
  jointsPending_ = true;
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

}  // namespace rl
