#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"

namespace rl {
class Text;
}

namespace rl::game {

/// Says in a word what went wrong: whenever its label is shown (the restart panel opens after a
/// failure) it writes `personHitText` if the accident reached one of the people, else
/// `heroHitText` (the accident caught the hero himself).
class FailureReasonLabel : public Behaviour {
  RL_BEHAVIOUR(FailureReasonLabel, Behaviour)
 public:
  static void Describe(FieldList<FailureReasonLabel>& f);

  std::string personHitText = "Too late!";
  std::string heroHitText = "Watch out!";

  /// True when a person of the current level has been thrown by the accident.
  static bool APersonWasHit();

  void OnEnable() override;
};

}  // namespace rl::game
