#include "game/RegisterGame.h"

#include "platform/core/BehaviourRegistry.h"

namespace rl::game {

void RegisterGameBehaviours(BehaviourRegistry& /*registry*/) {}

}  // namespace rl::game
