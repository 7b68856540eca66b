#include "game/accidents/AccidentTrigger.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(AccidentTrigger)

}  // namespace rl::game
