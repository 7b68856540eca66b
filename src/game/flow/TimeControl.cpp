#include "game/flow/TimeControl.h"

#include "platform/core/Engine.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(TimeControl)

void TimeControl::OnCreate() {
  Instance = this;
}

void TimeControl::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void TimeControl::SetTimescale(float timeScale) {
  ApplyTimescale(GetEngine().GetTime(), timeScale);
}

void TimeControl::ApplyTimescale(Time& time, float timeScale) {
  time.SetTimeScale(timeScale);
  time.SetFixedDeltaTime(kNormalFixedStep * timeScale);
}

}  // namespace rl::game
