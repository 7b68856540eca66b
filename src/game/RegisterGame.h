#pragma once

namespace rl {
class BehaviourRegistry;
}

namespace rl::game {

/// Registers every behaviour type the game's asset files may name, the engine's own and the
/// game's, and the recipes of the sounds they may name.
void RegisterGameBehaviours(BehaviourRegistry& registry);

}  // namespace rl::game
