#pragma once

#include <string>

#include "game/flow/PanelLabel.h"
#include "platform/core/Fields.h"

namespace rl::game {

/// Says in a word what went wrong: whenever its label is shown (the restart panel opens after a
/// failure) it writes, when the accident reached one of the people, `tooLateText` if the hero had
/// not set off before it (the player waited too long) or `missedText` if he had (the line left
/// someone in the way); else `heroHitText` (the accident caught the hero himself).
class FailureReasonLabel : public PanelLabel {
  RL_BEHAVIOUR(FailureReasonLabel, PanelLabel)
 public:
  static void Describe(FieldList<FailureReasonLabel>& f);

  std::string tooLateText = "Too late!";
  std::string missedText = "Missed!";
  std::string heroHitText = "Watch out!";

  /// True when a person of the current level has been thrown by the accident.
  static bool APersonWasHit();
  /// The words for the failure as the level stands now.
  std::string Words() const override;
};

}  // namespace rl::game
