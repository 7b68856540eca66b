/*
 * Defines the one-pixel tracker's behaviour; the tracking itself is inherited from the template.
 */
#include "game/input/SwipeManager.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(SwipeManager)

}  // namespace rl::game
