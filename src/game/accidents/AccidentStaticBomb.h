#pragma once

#include "game/accidents/AccidentController.h"

namespace rl::game {

/// A bomb that stands in place and goes off as soon as the level starts: the blast sphere grows,
/// the bomb's particles play, the close view and slow motion begin. The trigger's later entry only
/// unlocks the bending of the rescue line.
class AccidentStaticBomb : public AccidentController {
  RL_BEHAVIOUR(AccidentStaticBomb, AccidentController)
 public:
  // A bomb stands still: nothing rolls.
  AccidentStaticBomb() { movingSound = {}; }

  void StartAccident() override;
  void AccidentNear() override;
  void ResetPositions() override;

  void OnFirstFrame() override;
};

}  // namespace rl::game
