#pragma once

#include "platform/audio/SoundName.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {
class Time;
}

namespace rl::game {

/// The one place the game changes speed: the time scale and the fixed physics step together, so
/// that slow motion keeps the number of physics steps per second of game time.
class TimeControl : public Behaviour {
  RL_BEHAVIOUR(TimeControl, Behaviour)
 public:
  static void Describe(FieldList<TimeControl>& f);

  static inline TimeControl* Instance = nullptr;
  /// Heard as normal speed gives way to slow motion.
  SoundName slowMotionSound{"SlowMotion"};

  /// Physics step at normal speed, seconds of game time.
  static constexpr float kNormalFixedStep = 0.02f;

  /// Time scale `timeScale`; fixed step 0.02 s × `timeScale`.
  void SetTimescale(float timeScale);
  static void ApplyTimescale(Time& time, float timeScale);

  void OnCreate() override;
  void OnDestroy() override;
};

/// Game-wide settings applied at start-up; there are none yet.
class GlobalSettings {
 public:
  static void ApplySettings() {}
};

}  // namespace rl::game
