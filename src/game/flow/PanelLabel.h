#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace rl::game {

class AllyManager;

/// A label of a result panel that writes its words into its object's text each time it is shown
/// (its panel opens), from the level as it stands then. Kinds say what the words are.
class PanelLabel : public Behaviour {
  RL_BEHAVIOUR(PanelLabel, Behaviour)
 public:
  /// The words for the level as it stands now.
  virtual std::string Words() const = 0;

  void OnEnable() override;

 protected:
  /// The current level's people; null without a level.
  static const AllyManager* CurrentPeople();
};

}  // namespace rl::game
