#include "game/input/SwipeManager.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(SwipeManager)

void SwipeManager::Update() {}
void SwipeManager::Reset() {
  swipeDelta = Vec2(0.0f);
  startTouch = Vec2(0.0f);
  isDraging = false;
}

}  // namespace rl::game
