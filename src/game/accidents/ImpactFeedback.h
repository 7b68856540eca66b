#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl::game {

/// Makes a hit felt: when its object appears (an explosion or crash effect is copied into the
/// scene) it shakes the view and flashes the screen. The shaker is the one on the main camera,
/// the flash the overlay's; either may be missing, and then that part is skipped.
class ImpactFeedback : public Behaviour {
  RL_BEHAVIOUR(ImpactFeedback, Behaviour)
 public:
  static void Describe(FieldList<ImpactFeedback>& f);

  float shakeSeconds = 0.45f;                 ///< game time
  float shakeAmplitude = 1.2f;                ///< gain on the shaker's noise
  float shakeFrequency = 12.0f;               ///< gain on the noise's frequencies
  Color flashColor{1.0f, 1.0f, 1.0f, 0.75f};  ///< alpha is the flash's peak opacity
  float flashSeconds = 0.35f;                 ///< real time

  void OnCreate() override;
};

}  // namespace rl::game
