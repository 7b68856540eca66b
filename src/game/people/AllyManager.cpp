#include "game/people/AllyManager.h"

#include <algorithm>

#include "game/flow/GameController.h"
#include "game/flow/TimeControl.h"
#include "game/people/Ally.h"
#include "platform/core/Engine.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(AllyManager)

void AllyManager::Describe(FieldList<AllyManager>& f) {
  f.Field("frameInterval", &AllyManager::frameInterval);
}

void AllyManager::OnCreate() {
  allys.clear();
  for (AllyController* ally : Owner().GetComponentsInChildren<AllyController>()) {
    if (ally->Enabled()) allys.emplace_back(ally);
  }
}

void AllyManager::Update() {
  // A failed level stays failed until it is reset: its people neither dance nor complete it.
  const GameController* game = GameController::Instance;
  if (game != nullptr && game->IsLevelFailed()) return;
  // A level file's 0 or negative interval would divide by zero; it means every frame.
  const std::int64_t interval = std::max<std::int64_t>(frameInterval, 1);
  if (GetEngine().GetTime().FrameCount() % interval == 0) CheckIfAllAllySaved();
}

void AllyManager::CheckIfAllAllySaved() {
  for (const Ref<AllyController>& ref : allys) {
    const AllyController* ally = ref.Get();
    if (ally != nullptr && !ally->Saved()) return;
  }
  for (const Ref<AllyController>& ref : allys) {
    if (AllyController* ally = ref.Get()) ally->PlayVictoryAnimation();
  }
  GameController::OnGameEvent.Raise(GameEvent::LevelCompleted);
  if (TimeControl::Instance != nullptr) {
    TimeControl::Instance->SetTimescale(1.0f);
  } else {
    TimeControl::ApplyTimescale(GetEngine().GetTime(), 1.0f);
  }
}

void AllyManager::ResetToDefault() {
  for (const Ref<AllyController>& ref : allys) {
    AllyController* ally = ref.Get();
    if (ally == nullptr) continue;
    // Back under the parent it had at the level start, which its start pose is relative to
    // (the manager itself for an ally placed directly below it).
    SceneObject* home = ally->startParent.Get();
    ally->Owner().SetParent(home != nullptr ? home : &Owner(), true);
    ally->ResetToDefault();
  }
}

}  // namespace rl::game
