/*
 * Registers the physics behaviours with the given registry, one call per type: the body, three
 * collider shapes and two joints. A further behaviour needs its own line here to be registered
 * with them.
 */
#include "platform/physics/RegisterPhysics.h"

#include "platform/core/BehaviourRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rl {

void RegisterPhysicsBehaviours(BehaviourRegistry& registry) {
  registry.Register<Rigidbody>();
  registry.Register<BoxCollider>();
  registry.Register<SphereCollider>();
  registry.Register<CapsuleCollider>();
  registry.Register<HingeJoint>();
  registry.Register<ConeTwistJoint>();
}

}  // namespace rl
