/*
 * Turns registered colliders, bodies and joints into Bullet objects, and rebuilds them when they
 * change. Flush drives it: it drains the pending lists, building bodies and colliders, then makes
 * the constraints that are missing, then deletes the shapes that were replaced. A body build reads
 * the old motion, leaves the Bullet world, gets shape and settings, and enters again where it
 * stood. Replaced shapes wait in the graveyard because Bullet objects may still point at them
 * during the build. A body's offset, its centre of mass in its object's frame, links object poses,
 * Bullet poses and joint frames, so all three must use the same one.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorldImpl.h"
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

}  // namespace

// Joints come last because BuildJoint needs its bodies built. The flushing_ flag turns a nested
// call into a no-op, so the lists being walked are not swapped or cleared underneath the loops.
void PhysicsWorld::Flush() {
  if (flushing_) return;  // a build that asks for the world's state gets it as it stands
  if (pendingBodies_.empty() && pendingColliders_.empty() && !jointsPending_ &&
      impl_->graveyard.empty()) {
    return;
  }
  flushing_ = true;
  // A changed joint alone is enough to run the joint scan below; so is any build, since a new body
  // may be the one a joint was waiting for.
  bool built = jointsPending_;
  // Loop until quiet, so a build that marks more is finished here too. The two halves of each
  // list trade places, so both keep their storage.
  while (!pendingBodies_.empty() || !pendingColliders_.empty()) {
    // Marks made during the walk land in the other list, so this one does not grow while it is
    // iterated.
    flushingBodies_.swap(pendingBodies_);
    for (Rigidbody* body : flushingBodies_) {
      // An entry may have been built or have left this world since it was marked, so both
      // conditions are tested again.
      if (body->world_ == this && body->needsBuild_) {
        BuildBody(*body);
        built = true;
      }
    }
    flushingBodies_.clear();
    flushingColliders_.swap(pendingColliders_);
    for (Collider* collider : flushingColliders_) {
      if (collider->world_ == this && collider->needsBuild_) {
        BuildCollider(*collider);
        built = true;
      }
    }
    flushingColliders_.clear();
  }
  // Cleared after the loop, because BuildBody can set it through DestroyJointsOf; the scan below
  // picks up those joints as well.
  jointsPending_ = false;
  if (built) {
    for (Joint* joint : joints_) {
      if (joint != nullptr && joint->constraint_ == nullptr) BuildJoint(*joint);
    }
  }
  // By now the rebuilt objects point at their new shapes, so the old ones can go.
  for (btCollisionShape* shape : impl_->graveyard) delete shape;
  impl_->graveyard.clear();
  flushing_ = false;
}

// The object leaves the Bullet world before it is deleted, as the world keeps a pointer to it. A
// collider without an object of its own is left untouched, its shape included.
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

// Gives the collider a collision object of its own. Bullet sees it as static whatever body it
// belongs to; the real kind is kept in the ObjectInfo behind the user pointer.
void PhysicsWorld::BuildCollider(Collider& collider) {
  DestroyColliderObject(collider);
  collider.needsBuild_ = false;
  collider.builtScale_ = collider.Owner().GetTransform().LossyScale();
  collider.shape_ = collider.MakeShape(collider.builtScale_);
  collider.shape_->setUserPointer(&collider);
  collider.shapeStale_ = false;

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
  // Bullet still finds the contacts of such an object but does not push anything apart.
  if (collider.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  object->setFriction(collider.friction_.value);
  object->setRestitution(collider.bounciness_.value);
  // The centre is in the object's unscaled units, so it is scaled by hand: centre (0, 1, 0) at
  // scale 2 sits 2 units up.
  const Pose pose =
      WorldPoseOf(collider.Owner()) * Pose{collider.center_ * collider.builtScale_, {}};
  object->setWorldTransform(ToBt(pose));
  object->setInterpolationWorldTransform(ToBt(pose));
  // Static solids rest like Bullet's own static bodies; triggers stay awake (see Dispatcher).
  object->forceActivationState(collider.isTrigger_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  collider.object_ = object;
  // The same group and mask as bodies get in EnterWorld. Bullet's default for static objects would
  // filter out pairs of two static ones, which triggers need.
  impl_->world.addCollisionObject(object, btBroadphaseProxy::DefaultFilter,
                                  btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::RemoveBodyFromWorld(Rigidbody& body) {
  if (!body.inWorld_) return;
  impl_->world.removeRigidBody(body.rb_);
  body.inWorld_ = false;
}

// Where a body about to be rebuilt stands and how it moves.
struct PhysicsWorld::BodyMotion {
  Pose objectPose;
  Vec3 velocity{0.0f};
  Vec3 angularVelocity{0.0f};
};

// A body's shape with its inertia, and where its centre of mass sits in its object's frame.
struct PhysicsWorld::BodyShape {
  btCollisionShape* shape = nullptr;
  btVector3 inertia{0, 0, 0};
  Pose offset;
};

namespace {

// An emptied compound filled again holds what a new one would, its bounds included.
btCompoundShape* EmptiedCompound(btCollisionShape* existing, int children) {
  // The cast is unchecked: existing must be null or a compound. Removing from the end spares
  // Bullet from moving another child into the gap. The children themselves are not deleted, since
  // a compound does not own them.
  auto* compound = static_cast<btCompoundShape*>(existing);
  if (compound == nullptr) return new btCompoundShape(false, children);
  while (compound->getNumChildShapes() > 0) {
    compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
  }
  return compound;
}

// An animated rig's bone: a body whose colliders are untagged, under an object that has a
// collider or a body of its own. Triggers pass it by (see MayMeet).
bool NestedAndUntagged(const SceneObject& owner, const std::vector<Collider*>& solids) {
  for (const Collider* c : solids) {
    if (!c->Owner().Tag().empty()) return false;
  }
  // The walk starts at the parent, so the body's own collider and Rigidbody do not count as
  // something it is nested in.
  for (const SceneObject* o = owner.Parent(); o != nullptr; o = o->Parent()) {
    for (const auto& b : o->Behaviours()) {
      const TypeInfo& type = b->GetType();
      if (type.IsA(Collider::StaticType()) || type.IsA(Rigidbody::StaticType())) return true;
    }
  }
  return false;
}

}  // namespace

// The order matters. MotionOf needs the body still in the world and its old offset still stored,
// and the shape, mass and flags are changed while Bullet does not hold the body.
void PhysicsWorld::BuildBody(Rigidbody& body) {
  const Pose oldOffset{body.offsetPosition_, body.offsetRotation_};
  const BodyMotion motion = MotionOf(body);
  RemoveBodyFromWorld(body);
  const BodyShape shape = ShapeOf(body);
  body.offsetPosition_ = shape.offset.position;
  body.offsetRotation_ = shape.offset.rotation;
  MakeBulletBody(body, shape);
  ApplyBodySettings(body, shape);
  EnterWorld(body, motion, shape);
  // Joint frames are kept in the bodies' centre-of-mass frames, which just moved.
  if (!(shape.offset == oldOffset)) DestroyJointsOf(body);
}

// Tells the old kind (builtKinematic_) from the new one (isKinematic_). A dynamic body turning
// kinematic keeps its simulated pose but loses its speed; a kinematic one turning dynamic starts
// from the stored velocities.
PhysicsWorld::BodyMotion PhysicsWorld::MotionOf(const Rigidbody& body) const {
  const SceneObject& owner = body.Owner();
  const Transform& transform = owner.GetTransform();
  const bool kinematic = body.isKinematic_;
  const Pose oldOffset{body.offsetPosition_, body.offsetRotation_};
  // Where the object stands: a dynamic body that code has not moved knows it best.
  BodyMotion motion{WorldPoseOf(owner), body.velocity_, body.angularVelocity_};
  if (body.rb_ != nullptr && body.inWorld_ && !body.builtKinematic_) {
    // The local pose and parent are compared exactly with those last recorded; any difference
    // means the object was moved by code, and its own pose wins.
    const bool moved = body.written_ && (transform.LocalPosition() != body.writtenLocalPosition_ ||
                                         transform.LocalRotation() != body.writtenLocalRotation_ ||
                                         owner.Parent() != body.writtenParent_);
    // Bullet holds the centre of mass, which is object pose times offset, so the offset is taken
    // off again. Unrotated, a body at height 5 with an offset of 1 puts the object at 4.
    if (!moved) motion.objectPose = ToPose(body.rb_->getWorldTransform()) * oldOffset.Inverse();
    if (!kinematic) {
      motion.velocity = ToVec(body.rb_->getLinearVelocity());
      motion.angularVelocity = ToVec(body.rb_->getAngularVelocity());
    }
  }
  if (kinematic) motion.velocity = motion.angularVelocity = Vec3(0.0f);
  if (body.freezeRotation_) motion.angularVelocity = Vec3(0.0f);
  return motion;
}

// Keeps the shape only while it is not stale and the scale is exactly the one it was built for.
// The old shape is not deleted here, as the Bullet body may point at it until MakeBulletBody.
void PhysicsWorld::FitShape(Collider& c) {
  const Vec3 scale = c.Owner().GetTransform().LossyScale();
  if (c.shape_ != nullptr && !c.shapeStale_ && scale == c.builtScale_) return;
  if (c.shape_ != nullptr) impl_->graveyard.push_back(c.shape_);
  c.builtScale_ = scale;
  c.shape_ = c.MakeShape(c.builtScale_);
  c.shape_->setUserPointer(&c);
  c.shapeStale_ = false;
}

// The one collider's own shape, or a compound of all of them. Shapes that still fit are kept, and
// so is the compound, filled again: a body that goes limp and back makes nothing.
PhysicsWorld::BodyShape PhysicsWorld::ShapeOf(Rigidbody& body) {
  const SceneObject& owner = body.Owner();
  const bool kinematic = body.isKinematic_;
  const btScalar mass = body.mass_.value;
  BodyShape built;
  const auto& solids = body.solids_;
  if (solids.empty()) {
    btCompoundShape* empty = EmptiedCompound(body.compound_, 0);
    empty->recalculateLocalAabb();
    body.compound_ = empty;
    built.shape = empty;
    // A solid ball's moment is 2/5 of mass times radius squared: with radius 0.5 that is 0.4 *
    // 0.25 = 0.1 per unit of mass.
    const btScalar moment = 0.1 * mass;  // a ball of half a unit across
    built.inertia = btVector3(moment, moment, moment);
  } else if (solids.size() == 1 && &solids.front()->Owner() == &owner) {
    if (body.compound_ != nullptr) impl_->graveyard.push_back(body.compound_);
    body.compound_ = nullptr;
    Collider& c = *solids.front();
    FitShape(c);
    built.shape = c.shape_;
    // The shape is centred on its own origin for Bullet, so the collider's centre becomes the
    // body's centre of mass.
    built.offset.position = c.center_ * c.builtScale_;
    built.shape->calculateLocalInertia(mass, built.inertia);
  } else {
    btCompoundShape* compound = EmptiedCompound(body.compound_, int(solids.size()));
    std::vector<btScalar>& masses = impl_->masses;
    masses.clear();
    float totalVolume = 0.0f;
    for (Collider* c : solids) {
      FitShape(*c);
      const Pose child =
          physics_detail::RelativePoseOf(c->Owner(), owner) * Pose{c->center_ * c->builtScale_, {}};
      compound->addChildShape(ToBt(child), c->shape_);
      const float volume = c->Volume(c->builtScale_);
      // Holds volumes for now, in child order; Bullet later reads the masses by child index.
      masses.push_back(volume);
      totalVolume += volume;
    }
    compound->recalculateLocalAabb();
    for (btScalar& m : masses) {
      // Mass is shared by volume: volumes 1 and 3 with mass 8 give 2 and 6. If the volumes add up
      // to nothing, the shares are equal, here 4 and 4.
      m = totalVolume > 0.0f ? m / totalVolume * mass : mass / btScalar(masses.size());
    }
    // A kinematic body skips this, so its offset stays the identity and its Bullet pose is its
    // object's pose.
    if (!kinematic) {
      // The body turns about its centre of mass along its principal axes.
      btTransform principal;
      compound->calculatePrincipalAxisTransform(masses.data(), principal, built.inertia);
      const btTransform toPrincipal = principal.inverse();
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        // Moves the children into the principal frame. The offset set below undoes this, so they
        // stay where they were relative to the object. The false puts off the bounds until all
        // children have moved.
        compound->updateChildTransform(i, toPrincipal * compound->getChildTransform(i), false);
      }
      compound->recalculateLocalAabb();
      built.offset = ToPose(principal);
    }
    body.compound_ = compound;
    built.shape = compound;
  }
  return built;
}

// The btRigidBody is made once and kept through rebuilds, so constraints that hold a reference to
// it stay valid when the offset has not changed. There is no motion state; EnterWorld sets the
// pose directly.
void PhysicsWorld::MakeBulletBody(Rigidbody& body, const BodyShape& shape) {
  const bool kinematic = body.isKinematic_;
  btRigidBody* rb = body.rb_;
  if (rb == nullptr) {
    btRigidBody::btRigidBodyConstructionInfo construction(kinematic ? 0.0 : body.mass_.value,
                                                          nullptr, shape.shape, shape.inertia);
    rb = new btRigidBody(construction);
    body.rb_ = rb;
    body.info_ = new ObjectInfo;
    body.info_->body = &body;
    rb->setUserPointer(body.info_);
  } else {
    rb->setCollisionShape(shape.shape);
  }
  body.info_->kind = kinematic ? Kind::Kinematic : Kind::Dynamic;
  body.info_->bone = kinematic && NestedAndUntagged(body.Owner(), body.solids_);
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& body, const BodyShape& shape) {
  const bool kinematic = body.isKinematic_;
  btRigidBody* rb = body.rb_;
  // The flags are read before setMassProps and written after it, because a mass of 0 makes Bullet
  // set the static flag, which must not survive on a kinematic body.
  int flags = rb->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) {
    rb->setMassProps(0.0, btVector3(0, 0, 0));
    // Mass 0 marks a body static; a kinematic one must not be, or Bullet never derives its
    // velocity from its moves and nothing it pushes feels it.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    rb->setMassProps(body.mass_.value, shape.inertia);
  }
  rb->setCollisionFlags(flags);
  // This flag stops the world from giving the body its own gravity, both on entering and when the
  // world's gravity changes.
  rb->setFlags(body.useGravity_ && !kinematic ? 0 : BT_DISABLE_WORLD_GRAVITY);
  // Bullet multiplies speed by (1 - damping) to the power of the step's seconds, so this makes it
  // decay as e^(-drag * t). Drag 1 gives a damping of about 0.632 and leaves about 37% of the
  // speed after one second; drag 0 gives 0.
  rb->setDamping(btScalar(1.0) - std::exp(-btScalar(body.drag_.value)),
                 btScalar(1.0) - std::exp(-btScalar(body.angularDrag_.value)));
  rb->setAngularFactor(body.freezeRotation_ ? 0.0 : 1.0);
  rb->setSleepingThresholds(kSleepLinear, kSleepAngular);
  // The first solid collider sets the friction and bounce of the whole body; a body without any
  // gets 0.6 and 0.
  const Collider* material = body.solids_.empty() ? nullptr : body.solids_.front();
  rb->setFriction(material != nullptr ? material->friction_.value : 0.6f);
  rb->setRestitution(material != nullptr ? material->bounciness_.value : 0.0f);
}

void PhysicsWorld::EnterWorld(Rigidbody& body, const BodyMotion& motion, const BodyShape& shape) {
  const bool kinematic = body.isKinematic_;
  btRigidBody* rb = body.rb_;
  // The inverse of the step in MotionOf, with the new offset.
  const btTransform pose = ToBt(motion.objectPose * shape.offset);
  rb->setCenterOfMassTransform(pose);
  // For a kinematic body Bullet derives velocity from the interpolation pose to the current one,
  // and setCenterOfMassTransform leaves the old pose there. Without this line a rebuild could
  // count as a sudden move.
  rb->setInterpolationWorldTransform(pose);
  rb->setLinearVelocity(ToBt(motion.velocity));
  rb->setAngularVelocity(ToBt(motion.angularVelocity));
  rb->setInterpolationLinearVelocity(ToBt(motion.velocity));
  rb->setInterpolationAngularVelocity(ToBt(motion.angularVelocity));
  rb->clearForces();
  rb->updateInertiaTensor();

  impl_->world.addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (kinematic) {
    rb->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb->forceActivationState(ACTIVE_TAG);
    rb->setDeactivationTime(0);
    // The flag set in ApplyBodySettings does not clear gravity the body already had, so zero is
    // written explicitly.
    rb->setGravity(body.useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
  }
  const Transform& transform = body.Owner().GetTransform();
  body.inWorld_ = true;
  body.needsBuild_ = false;
  body.builtKinematic_ = kinematic;
  // What MotionOf compares against in the next rebuild to see whether code has moved the object.
  body.writtenLocalPosition_ = transform.LocalPosition();
  body.writtenLocalRotation_ = transform.LocalRotation();
  body.writtenParent_ = body.Owner().Parent();
  body.written_ = true;
  body.velocity_ = motion.velocity;
  body.angularVelocity_ = motion.angularVelocity;
}

// If a body is not ready, this returns with constraint_ still null, and a later Flush that builds
// something tries again. No connected body ties the joint to the world.
void PhysicsWorld::BuildJoint(Joint& joint) {
  Rigidbody* a = joint.Owner().GetComponent<Rigidbody>();
  Rigidbody* b = joint.connectedBody_.Get();
  if (a == nullptr || a->world_ != this || !a->Built() || a == b) return;
  if (b != nullptr && (b->world_ != this || !b->Built())) return;
  // Frames are taken once per connected body, so a constraint rebuilt later keeps the original
  // rest pose even if the bodies have since drifted.
  if (!joint.framesKnown_ || joint.framesB_ != b) {
    // The rest pose is the pose the two objects have now, kept in each object's own frame.
    const Vec3 scale = joint.Owner().GetTransform().LossyScale();
    joint.frameInA_.position = joint.anchor_ * scale;
    joint.frameInA_.rotation = physics_detail::BasisFromAxes(joint.axis_, joint.SecondaryAxis());
    const Pose world =
        WorldPoseOf(a->Owner()) * Pose{joint.frameInA_.position, joint.frameInA_.rotation};
    // Unrotated, a world frame at (0, 3, 0) with b at (1, 0, 0) gives (-1, 3, 0) in b. With no b,
    // the world pose itself is kept.
    const Pose inB = b != nullptr ? WorldPoseOf(b->Owner()).Inverse() * world : world;
    joint.frameInB_ = JointFrame{inB.position, inB.rotation};
    joint.framesKnown_ = true;
    joint.framesB_ = b;
  }
  // Bullet wants frames relative to the centre of mass: a frame at (0, 1, 0) on a body whose
  // offset is (0, 1, 0) becomes the origin.
  auto toBody = [](const Rigidbody* body, const JointFrame& frame) {
    const Pose inObject{frame.position, frame.rotation};
    const Pose p = body != nullptr
                       ? Pose{body->offsetPosition_, body->offsetRotation_}.Inverse() * inObject
                       : inObject;
    return JointFrame{p.position, p.rotation};
  };
  joint.constraint_ = joint.MakeConstraint(*a->rb_, b != nullptr ? b->rb_ : nullptr,
                                           toBody(a, joint.frameInA_), toBody(b, joint.frameInB_));
  // Bullet's parameter asks whether to disable collisions between the two bodies, hence the
  // negation.
  impl_->world.addConstraint(joint.constraint_, !joint.enableCollision_);
  joint.builtA_ = a;
  joint.builtB_ = b;
  // Both bodies list the joint, so rebuilding either one can find and destroy it.
  a->joints_.push_back(&joint);
  if (b != nullptr) b->joints_.push_back(&joint);
}

void PhysicsWorld::DestroyConstraint(Joint& joint) {
  if (joint.constraint_ == nullptr) return;
  impl_->world.removeConstraint(joint.constraint_);
  delete joint.constraint_;
  joint.constraint_ = nullptr;
  // Uses the bodies recorded at build time, since connectedBody_ may name another one by now.
  std::erase(joint.builtA_->joints_, &joint);
  if (joint.builtB_ != nullptr) std::erase(joint.builtB_->joints_, &joint);
  joint.builtA_ = nullptr;
  joint.builtB_ = nullptr;
  // A joint that still belongs to this world asks to be built again at the next Flush.
  if (joint.world_ == this) jointsPending_ = true;
}

void PhysicsWorld::DestroyJointsOf(Rigidbody& body) {
  // In the order the joints registered, as Bullet's constraint list depends on it.
  while (!body.joints_.empty()) {
    // DestroyConstraint takes the joint off body.joints_, which is what ends the loop.
    DestroyConstraint(
        **std::min_element(body.joints_.begin(), body.joints_.end(),
                           [](const Joint* x, const Joint* y) { return x->slot_ < y->slot_; }));
  }
}

}  // namespace rl
