#pragma once

namespace rl {
class BehaviourRegistry;
}

namespace rl::game {

/// The hero, his run's dust and the rescue helicopter.
void RegisterHeroBehaviours(BehaviourRegistry& registry);

}  // namespace rl::game
