#include "game/levels/LevelCue.h"

#include "game/accidents/AccidentTrigger.h"
#include "game/flow/GameController.h"
#include "game/levels/LevelManager.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(LevelCue)

void LevelCue::Describe(FieldList<LevelCue>& f) {
  f.Field("moment", &LevelCue::moment)
      .Field("delay", &LevelCue::delay)
      .Unit(FieldUnit::Seconds)
      .Field("actions", &LevelCue::actions);
}

void LevelCue::OnEnable() {
  // The handler captures this, so OnDisable must remove it with the token kept here.
  events_ = GameController::OnGameEvent.Subscribe([this](GameEvent e) {
    // The ally manager repeats LevelCompleted while everyone stays saved, and every touch of the
    // accident raises PlayerDie: the first of either counts, until the next reset.
    if (ended_) return;
    if (e == GameEvent::LevelCompleted || e == GameEvent::PlayerDie) {
      // Set whether or not the moment is this cue's own, so a Fail cue stays quiet when PlayerDie
      // follows LevelCompleted.
      ended_ = true;
      Cue(e == GameEvent::LevelCompleted ? Moment::Complete : Moment::Fail);
    }
  });
}

void LevelCue::OnDisable() {
  GameController::OnGameEvent.Unsubscribe(events_);
  events_ = 0;
}

// Late, so that the moment is seen on the frame the game flow made it, after every update.
void LevelCue::LateUpdate() {
  const GameController* game = GameController::Instance;
  const bool started = game != nullptr && game->IsLevelStarted();
  const AccidentTrigger* trigger = LevelManager::Instance != nullptr
                                       ? LevelManager::Instance->CurrentAccidentTrigger()
                                       : nullptr;
  const bool near = trigger != nullptr && trigger->started;
  // The first pass counts as a reset, as does the level going from started to not started.
  if (!seenFirstFrame_ || (wasStarted_ && !started)) {
    // Drops actions still waiting out their delay. It must precede the Reset cue, or it would
    // cancel that cue's own delayed routine.
    StopAllRoutines();
    ended_ = false;
    Cue(Moment::Reset);
  }
  if (started && !wasStarted_) Cue(Moment::Start);
  if (near && !wasNear_) Cue(Moment::Near);
  seenFirstFrame_ = true;
  wasStarted_ = started;
  wasNear_ = near;
}

void LevelCue::Cue(Moment happened) {
  if (happened != moment) return;
  if (delay <= 0.0f) {
    RunActions();
    return;
  }
  // The object is passed as a parameter because a coroutine copies its parameters into its frame;
  // a capture would live in the temporary lambda, which is gone by the time the wait ends.
  StartRoutine([](LevelCue* self) -> Routine {
    co_await WaitForSeconds{self->delay};
    self->RunActions();
  }(this));
}

void LevelCue::RunActions() {
  for (const UiAction& action : actions) action.Run(&GetScene());
}

}  // namespace rl::game
