#pragma once

#include "game/obstacles/ObstacleBaseController.h"

namespace rl::game {

/// A plain obstacle: a "Bomb" contact marks it pushed for 1 second of game time and it vanishes
/// 2 seconds after that. It adds no force of its own; the contact moves it.
class ObstacleController : public ObstacleBaseController {
  RL_BEHAVIOUR(ObstacleController, ObstacleBaseController)
 public:
  static void Describe(FieldList<ObstacleController>& f);

  bool pushed = false;

  void Push() override;
  void Detonate() override {}
};

}  // namespace rl::game
