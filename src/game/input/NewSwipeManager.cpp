/*
 * Defines the behaviour; the swipe handling comes from the SwipeTracker base.
 */
#include "game/input/NewSwipeManager.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(NewSwipeManager)

}  // namespace rl::game
