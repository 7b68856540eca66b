/*
 * Runs a physics step as a round trip between scene objects and Bullet. Step flushes pending
 * changes, copies object poses into Bullet, simulates, writes the results back and only then
 * delivers contacts, so callbacks meet objects already in their new poses. SyncTransforms does
 * just the inward half, without simulating. The written pose that WriteBack records on a body is
 * what lets SyncFromObjects tell a move made by code from one made by physics.
 */
#include "platform/physics/PhysicsWorld.h"

#include <utility>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace rl {

using physics_detail::Pose;
using physics_detail::ToBt;
using physics_detail::ToPose;
using physics_detail::WorldPoseOf;

void PhysicsWorld::OnPhysicsStep(Scene& /*scene*/, float seconds) {
  Step(seconds);
}

void PhysicsWorld::SyncTransforms() {
  Flush();
  // With false, a dynamic body moved by code stays where Bullet has it; its written pose is left
  // alone, so the next Step still notices the move.
  SyncFromObjects(false);
  impl_->world.updateAabbs();
}

void PhysicsWorld::SyncFromObjects(bool dynamicTeleports) {
  for (Collider* collider : colliders_) {
    btCollisionObject* object = collider != nullptr ? collider->object_ : nullptr;
    if (object == nullptr) continue;
    const Pose pose =
        WorldPoseOf(collider->Owner()) * Pose{collider->center_ * collider->builtScale_, {}};
    object->setWorldTransform(ToBt(pose));
  }
  for (Rigidbody* body : bodies_) {
    if (body == nullptr || !body->inWorld_) continue;
    btRigidBody& rb = *body->rb_;
    const Pose offset{body->offsetPosition_, body->offsetRotation_};
    if (body->builtKinematic_) {
      // Only the world transform: Bullet derives the velocity from the move since the last step.
      rb.setWorldTransform(ToBt(WorldPoseOf(body->Owner()) * offset));
      if (body->compound_ != nullptr && !body->solids_.empty()) {
        // Children of a kinematic body may be animated relative to it.
        auto* compound = static_cast<btCompoundShape*>(body->compound_);
        bool changed = false;
        // Child i is matched to solids_[i] by index alone, so both lists must keep the same order.
        for (int i = 0; i < compound->getNumChildShapes() && i < int(body->solids_.size()); ++i) {
          const Collider& c = *body->solids_[std::size_t(i)];
          const btTransform child = ToBt(physics_detail::RelativePoseOf(c.Owner(), body->Owner()) *
                                         Pose{c.center_ * c.builtScale_, {}});
          if (!(child == compound->getChildTransform(i))) {
            // The false puts off the compound's bounds, which are then recalculated once after the
            // loop.
            compound->updateChildTransform(i, child, false);
            changed = true;
          }
        }
        if (changed) compound->recalculateLocalAabb();
      }
    } else if (dynamicTeleports && body->written_) {
      const Transform& t = body->GetTransform();
      // Exact comparison works because WriteBack stores the values read back from the transform. A
      // new parent counts as a move even when the local pose is unchanged.
      if (t.LocalPosition() != body->writtenLocalPosition_ ||
          t.LocalRotation() != body->writtenLocalRotation_ ||
          body->Owner().Parent() != body->writtenParent_) {
        Teleport(*body);
      }
    }
  }
}

void PhysicsWorld::Step(float seconds) {
  // Written as a negation so that NaN is refused along with zero and negative times.
  if (!(seconds > 0.0f)) return;
  lastStep_ = seconds;
  Flush();
  SyncFromObjects(true);
  // Zero substeps makes Bullet advance once by the whole of `seconds` instead of cutting it into
  // fixed steps.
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
    if (body == nullptr || !body->inWorld_ || body->builtKinematic_) continue;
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
    // Bullet's transform is the object's pose times the offset, so the inverse takes the offset
    // out: unrotated, with offset y = 1, a body at y = 5 puts its object at y = 4.
    const Pose pose = ToPose(body->rb_->getWorldTransform()) * offset.Inverse();
    SceneObject& owner = body->Owner();
    Transform& t = owner.GetTransform();
    if (const SceneObject* parent = owner.Parent()) {
      const Pose parentPose = WorldPoseOf(*parent);
      const Vec3 parentScale = parent->GetTransform().LossyScale();
      const Pose local = parentPose.Inverse() * pose;
      // Undoes the parent's scale: 6 units away from a parent scaled by 2 is a local 3.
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

}  // namespace rl
