#pragma once

#include "game/input/SwipeTracker.h"

namespace rl::game {

/// A second swipe tracker with its own event and flags, reporting only movements of more than
/// 25 pixels. Nothing in the game listens to it.
class NewSwipeManager final : public SwipeTracker<NewSwipeManager, 25> {
  RL_BEHAVIOUR(NewSwipeManager, SwipeTracker)
};

}  // namespace rl::game
