#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/CopyReserve.h"
#include "platform/core/Fields.h"
#include "platform/core/TemplateRef.h"

namespace rl::game {

/// Answers the game's big moments with an effect: on a win it copies `levelCompletedEffect`
/// (confetti) above the hero, where the saved people dance; on a failure it copies
/// `playerDieEffect` (a crash's shake and flash) at the hero. Either may be left empty. The game
/// controller calls it when it accepts the win or the failure, so each comes once per start of
/// the level however often the events are reported. The copies live at the scene root and look
/// after their own removal (a timed destroy in the prefab); a level reset takes away those still
/// showing.
class GameEventFeedback : public Behaviour {
  RL_BEHAVIOUR(GameEventFeedback, Behaviour)
 public:
  static void Describe(FieldList<GameEventFeedback>& f);

  TemplateRef levelCompletedEffect;
  TemplateRef playerDieEffect;
  /// Where the win's effect appears, from the hero's feet; scene units.
  Vec3 levelCompletedOffset{0.0f, 4.0f, 0.0f};

  /// The level is won: the celebration starts.
  void Celebrate();
  /// The level is failed: the crash is felt.
  void Crash();
  /// Calms the screen for a restarted or next level: removes the copies still showing, so that
  /// no confetti falls over its home screen, and ends the flash and the camera shake that a hit
  /// or an explosion started moments before. Called by the level reset.
  void ClearEffects();

  void OnCreate() override;

 private:
  void Spawn(CopyReserve& reserve, const TemplateRef& effect, const Vec3& offset);
  void FillReserves();

  /// Copies made since the last reset; those that timed out read null.
  std::vector<Ref<SceneObject>> copies_;
  // Each effect's copy built ahead, at creation and at every reset: the win and the failure are
  // frames of play that should not build them.
  CopyReserve celebration_;
  CopyReserve crash_;
};

}  // namespace rl::game
