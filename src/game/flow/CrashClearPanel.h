#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/tween/Tween.h"

namespace rl {
class RectTransform;
}

namespace rl::game {

/// Keeps a failure's card off the crash: whenever it is shown (the restart panel opens at the
/// failure) it docks at the top of the screen when the crash lies in the lower half, else at the
/// bottom, and slides in from that edge, so the player sees what went wrong behind it. The crash
/// is the first person the accident hit, or the hero when it hit nobody else.
class CrashClearPanel : public Behaviour {
  RL_BEHAVIOUR(CrashClearPanel, Behaviour)
 public:
  static void Describe(FieldList<CrashClearPanel>& f);

  /// Canvas units from the top edge, below the level's label, when docked at the top.
  float topMargin = 200.0f;
  /// Canvas units from the bottom edge when docked at the bottom.
  float bottomMargin = 60.0f;
  /// Real seconds of the slide in.
  float slideSeconds = 0.25f;

  /// Where the crash happened, in the scene; false when there is no hero or hit person to say.
  static bool CrashPoint(Vec3& out);
  /// Whether `point` lies in the lower half of what the scene's main camera shows.
  bool InLowerHalf(const Vec3& point) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Tween slide_;
};

}  // namespace rl::game
