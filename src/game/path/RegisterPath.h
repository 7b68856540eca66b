#pragma once

namespace rl {
class BehaviourRegistry;
}

namespace rl::game {

/// The rescue line and its points.
void RegisterPathBehaviours(BehaviourRegistry& registry);

}  // namespace rl::game
