/*
 * Adds both animation behaviour types to the registry the caller passes in and keeps no state
 * itself.
 */
#include "platform/animation/RegisterAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/core/BehaviourRegistry.h"

namespace rl {

void RegisterAnimationBehaviours(BehaviourRegistry& registry) {
  registry.Register<Animator>();
  registry.Register<HumanoidRig>();
}

}  // namespace rl
