#pragma once

#include "game/input/SwipeTracker.h"

namespace rl::game {

/// The game's swipe tracker: every drag of more than a pixel bends the rescue line, and the
/// first report of a level starts it.
class SwipeManager final : public SwipeTracker<SwipeManager, 1> {
  RL_BEHAVIOUR(SwipeManager, SwipeTracker)
};

}  // namespace rl::game
