/*
 * Changes the time scale and the physics step as a pair, and plays a sound when the game drops out
 * of normal speed.
 */
#include "game/flow/TimeControl.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(TimeControl)

void TimeControl::Describe(FieldList<TimeControl>& f) {
  f.Field("slowMotionSound", &TimeControl::slowMotionSound);
}

void TimeControl::OnCreate() {
  Instance = this;
}

void TimeControl::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void TimeControl::SetTimescale(float timeScale) {
  Time& time = GetEngine().GetTime();
  // Reads the old scale, so it must run before ApplyTimescale: 1 to 0.5 plays the sound, 0.5 to
  // 0.2 does not.
  if (timeScale < 1.0f && time.TimeScale() >= 1.0f) {
    PlaySettings settings;
    settings.positional = false;
    // The cut is itself the slowing down: it plays at its own pitch.
    settings.followsTimeScale = false;
    PlaySound(GetEngine(), slowMotionSound.name, settings);
  }
  ApplyTimescale(time, timeScale);
}

void TimeControl::ApplyTimescale(Time& time, float timeScale) {
  time.SetTimeScale(timeScale);
  // At scale 0.5 the step is 0.01, which still gives 50 steps per second of real time.
  time.SetFixedDeltaTime(kNormalFixedStep * timeScale);
}

}  // namespace rl::game
