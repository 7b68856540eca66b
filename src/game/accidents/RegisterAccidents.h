#pragma once

namespace rl {
class BehaviourRegistry;
}

namespace rl::game {

/// The accident controller and its variants, the trigger, the split accident, the blast sphere
/// and the impact's feedback.
void RegisterAccidentBehaviours(BehaviourRegistry& registry);

}  // namespace rl::game
