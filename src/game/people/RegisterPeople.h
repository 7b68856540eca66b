#pragma once

namespace rl {
class BehaviourRegistry;
}

namespace rl::game {

/// The allies and their manager, enemy capsules and their registry, stick figures, the ragdolls and
/// the impact tool.
void RegisterPeopleBehaviours(BehaviourRegistry& registry);

}  // namespace rl::game
