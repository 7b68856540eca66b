#pragma once

#include <vector>

#include "game/common/GameEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/TemplateRef.h"

namespace rl::game {

/// Answers the game's big moments with an effect: on a win it copies `levelCompletedEffect`
/// (confetti) above the hero, where the saved people dance; on a failure it copies
/// `playerDieEffect` (a crash's shake and flash) at the hero. Either may be left empty. The
/// copies live at the scene root and look after their own removal (a timed destroy in the
/// prefab); a level reset takes away those still showing.
class GameEventFeedback : public Behaviour {
  RL_BEHAVIOUR(GameEventFeedback, Behaviour)
 public:
  static void Describe(FieldList<GameEventFeedback>& f);

  TemplateRef levelCompletedEffect;
  TemplateRef playerDieEffect;
  /// Where the win's effect appears, from the hero's feet; scene units.
  Vec3 levelCompletedOffset{0.0f, 4.0f, 0.0f};

  /// Removes the copies still showing, so that a restarted or next level opens without the last
  /// one's confetti falling over it. Called by the level reset.
  void ClearEffects();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameEvent(GameEvent gameEvent);
  void Spawn(const TemplateRef& effect, const Vec3& offset);

  /// Real seconds within which a second report of the same event is the same moment.
  static constexpr double kSameMomentSeconds = 1.0;

  /// Copies made since the last reset; those that timed out read null. A won level keeps
  /// reporting its completion while it waits for NEXT, so a new burst follows every second.
  std::vector<Ref<SceneObject>> copies_;
  SubscriptionId subscription_ = 0;
  double lastWin_ = -1e9;    ///< real seconds since start-up
  double lastDeath_ = -1e9;  ///< real seconds since start-up
};

}  // namespace rl::game
