#pragma once

namespace rl {
class BehaviourRegistry;
}

namespace rl::game {

/// The obstacles, their fuse and the object pool with its spawn points (the enemies it pools
/// are people, registered with them).
void RegisterObstacleBehaviours(BehaviourRegistry& registry);

}  // namespace rl::game
