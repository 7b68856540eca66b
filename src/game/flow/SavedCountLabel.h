#pragma once

#include <string>

#include "game/flow/PanelLabel.h"
#include "platform/core/Fields.h"

namespace rl::game {

/// Tells how many people the player saved in the level: whenever its label is shown (the
/// level-complete panel opens) it counts the current level's saved people and writes the count
/// into `plural` or `singular`, where "{n}" stands for the number.
class SavedCountLabel : public PanelLabel {
  RL_BEHAVIOUR(SavedCountLabel, PanelLabel)
 public:
  static void Describe(FieldList<SavedCountLabel>& f);

  std::string singular = "{n} PERSON SAVED";
  std::string plural = "{n} PEOPLE SAVED";

  /// The people of the current level marked saved; 0 without a level.
  static int SavedCount();
  /// The label's text for `count` people.
  std::string TextFor(int count) const;
  std::string Words() const override { return TextFor(SavedCount()); }
};

}  // namespace rl::game
