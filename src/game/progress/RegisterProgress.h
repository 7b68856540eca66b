#pragma once

namespace rl {
class BehaviourRegistry;
}

namespace rl::game {

/// The outside services' managers (the progress record itself is a plain class).
void RegisterProgressBehaviours(BehaviourRegistry& registry);

}  // namespace rl::game
