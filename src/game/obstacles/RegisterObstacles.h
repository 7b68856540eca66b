#pragma once

namespace rl {
class BehaviourRegistry;
}

namespace rl::game {

/// The obstacles, the object pool, the enemy registry and the enemy kinds.
void RegisterObstacleBehaviours(BehaviourRegistry& registry);

}  // namespace rl::game
