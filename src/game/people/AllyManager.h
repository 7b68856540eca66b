#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"

namespace rl::game {

/// The people of a level: puts them back on every level reset and finds out when every one of
/// them is saved. The allies themselves arrive with their own behaviour.
class AllyManager : public Behaviour {
  RL_BEHAVIOUR(AllyManager, Behaviour)
 public:
  static void Describe(FieldList<AllyManager>& f);

  /// The completion check runs on frames whose number is a multiple of this; at least 1.
  std::int32_t frameInterval = 5;

  /// Puts every ally back in its level-start state.
  virtual void ResetToDefault() {}
};

}  // namespace rl::game
