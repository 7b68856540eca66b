#pragma once

#include "game/obstacles/ObstacleBaseController.h"
#include "platform/core/CopyReserve.h"
#include "platform/core/TemplateRef.h"

namespace rl::game {

/// An explosive obstacle: when set off it pushes the enemies around it, vanishes, leaves an
/// explosion effect and sets off every other explosive obstacle within its radius.
class ExplosiveObstacleController : public ObstacleBaseController {
  RL_BEHAVIOUR(ExplosiveObstacleController, ObstacleBaseController)
 public:
  static void Describe(FieldList<ExplosiveObstacleController>& f);

  TemplateRef explosionEffect;  ///< copied at the obstacle, at the scene root; may be empty

  void Push() override {}
  void Detonate() override;
  /// Builds the effect's copy ahead, here and again when a reset brings the obstacle back, so
  /// that the blast's frame does not build it.
  void OnEnable() override;

 private:
  CopyReserve explosion_;
};

}  // namespace rl::game
