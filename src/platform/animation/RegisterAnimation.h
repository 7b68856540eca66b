#pragma once

namespace rl {

class BehaviourRegistry;

/// Registers Animator and HumanoidRig.
void RegisterAnimationBehaviours(BehaviourRegistry& registry);

}  // namespace rl
