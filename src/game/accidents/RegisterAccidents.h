#pragma once

namespace rl {
class BehaviourRegistry;
}

namespace rl::game {

/// The accident variants, the split accident and the blast sphere (the base controller and the
/// trigger are registered with the game's spine).
void RegisterAccidentBehaviours(BehaviourRegistry& registry);

}  // namespace rl::game
