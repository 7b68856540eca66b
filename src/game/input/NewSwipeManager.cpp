#include "game/input/NewSwipeManager.h"

#include "game/input/SwipeStep.h"
#include "platform/core/Engine.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(NewSwipeManager)

void NewSwipeManager::Reset() {
  swipeDelta = Vec2(0.0f);
  startTouch = Vec2(0.0f);
  isDraging = false;
}

void NewSwipeManager::Update() {
  // Pixels; this tracker reports only large movements.
  constexpr float kThreshold = 25.0f;
  detail::RunSwipeStep(*this, GetEngine().GetSystem<Input>(), kThreshold);
}

}  // namespace rl::game
