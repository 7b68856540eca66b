#pragma once

namespace rl {
class BehaviourRegistry;
}

namespace rl::game {

/// The level loader, the cameras and their blend watch, and what a level places around itself.
void RegisterLevelsBehaviours(BehaviourRegistry& registry);

}  // namespace rl::game
