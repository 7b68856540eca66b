#pragma once

#include <string>
#include <vector>

#include "game/common/GameEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/ui/UiAction.h"

namespace rl::game {

/// Calls bound in level data at one moment of the level's road, so that a level can drive what
/// the game flow never calls: a split accident's stages, the helicopter, the obstacles' and the
/// enemies' reset. The moment is seen from the game's own state: the level being reset (on its
/// first frame and whenever a started level goes back to not started), started, its accident
/// trigger firing, completed or failed. The calls run `delay` seconds of game time after the
/// moment; a reset drops calls still waiting.
class LevelCue : public Behaviour {
  RL_BEHAVIOUR(LevelCue, Behaviour)
 public:
  enum class Moment { Reset, Start, Near, Complete, Fail };

  static void Describe(FieldList<LevelCue>& f);

  Moment moment = Moment::Start;
  float delay = 0.0f;  ///< seconds of game time after the moment
  std::vector<UiAction> actions;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Cue(Moment happened);
  void RunActions();

  bool seenFirstFrame_ = false;
  bool wasStarted_ = false;
  bool wasNear_ = false;
  bool ended_ = false;  ///< completed or failed since the last reset
  SubscriptionId events_ = 0;
};

}  // namespace rl::game

template <>
struct rl::EnumNames<rl::game::LevelCue::Moment> {
  static constexpr std::pair<const char*, rl::game::LevelCue::Moment> entries[] = {
      {"Reset", rl::game::LevelCue::Moment::Reset},
      {"Start", rl::game::LevelCue::Moment::Start},
      {"Near", rl::game::LevelCue::Moment::Near},
      {"Complete", rl::game::LevelCue::Moment::Complete},
      {"Fail", rl::game::LevelCue::Moment::Fail}};
};
