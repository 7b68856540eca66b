#include "game/input/SwipeManager.h"

#include "game/input/SwipeStep.h"
#include "platform/core/Engine.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(SwipeManager)

void SwipeManager::Reset() {
  swipeDelta = Vec2(0.0f);
  startTouch = Vec2(0.0f);
  isDraging = false;
}

void SwipeManager::Update() {
  detail::RunSwipeStep(*this, GetEngine().GetSystem<Input>(), MagnitudeThreshold);
}

}  // namespace rl::game
