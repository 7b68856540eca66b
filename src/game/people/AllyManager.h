#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/tween/Tween.h"

namespace rl::game {

class AllyController;

/// The people of a level: puts them back on every level reset and, every frameInterval frames,
/// completes the level once every one of them is saved.
class AllyManager : public Behaviour {
  RL_BEHAVIOUR(AllyManager, Behaviour)
 public:
  static void Describe(FieldList<AllyManager>& f);

  /// The completion check runs on frames whose number is a multiple of this; at least 1.
  std::int32_t frameInterval = 5;
  /// The active allies below the manager at creation, depth-first; fixed for the level's life.
  std::vector<Ref<AllyController>> allys;

  /// Puts every ally back under its level-start parent and in its level-start state.
  void ResetToDefault();
  /// Every ally saved (or none at all): they dance (lined up in view of the hero's camera),
  /// LevelCompleted is raised and the game runs at normal speed again.
  void CheckIfAllAllySaved();

  void OnCreate() override;
  void Update() override;

 private:
  /// Once a win: the dancers walk to a row beside the hero where his end's camera sees them.
  void LineUpForTheDance();
  bool linedUp_ = false;
  /// The walks to the row, killed by a reset that comes before they end.
  std::vector<Tween> lineUp_;
};

}  // namespace rl::game
