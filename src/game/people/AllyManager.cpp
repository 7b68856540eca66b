#include "game/people/AllyManager.h"

#include <algorithm>

#include "game/flow/GameController.h"
#include "game/flow/TimeControl.h"
#include "game/hero/PlayerController.h"
#include "game/levels/LevelManager.h"
#include "game/path/CurvePathController.h"
#include "game/people/Ally.h"
#include "game/people/VictoryRow.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/tween/Tween.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(AllyManager)

namespace {

// The step away from the hero as he sets people down lasts 0.3 s; the walk to the row follows.
constexpr float kStepAwaySeconds = 0.3f;
constexpr float kLineUpSeconds = 0.45f;

}  // namespace

void AllyManager::Describe(FieldList<AllyManager>& f) {
  f.Field("frameInterval", &AllyManager::frameInterval).Unit(FieldUnit::Frames).AtLeast(1);
}

void AllyManager::OnCreate() {
  allys.clear();
  for (AllyController* ally : Owner().GetComponentsInChildren<AllyController>()) {
    if (ally->Enabled()) allys.emplace_back(ally);
  }
  lineUp_.reserve(2 * allys.size());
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
  if (!linedUp_) LineUpForTheDance();
  GameController::OnGameEvent.Raise(GameEvent::LevelCompleted);
  if (TimeControl::Instance != nullptr) {
    TimeControl::Instance->SetTimescale(1.0f);
  } else {
    TimeControl::ApplyTimescale(GetEngine().GetTime(), 1.0f);
  }
}

void AllyManager::LineUpForTheDance() {
  linedUp_ = true;
  const PlayerController* hero = PlayerController::Instance;
  const LevelManager* levels = LevelManager::Instance;
  const CurvePathController* line = levels ? levels->CurrentCurvePathController() : nullptr;
  if (hero == nullptr || line == nullptr || line->Point1() == nullptr || line->Point3() == nullptr)
    return;
  const Vec3 here = hero->GetTransform().Position();
  const Vec3 p1 = line->Point1()->GetTransform().Position();
  const Vec3 p3 = line->Point3()->GetTransform().Position();
  const Vec3 towards = glm::distance(here, p1) > glm::distance(here, p3) ? p1 : p3;
  const std::vector<Vec3> row = VictoryRow(here, towards, allys.size());
  Vec3 facing = here - towards;
  facing.y = 0.0f;
  for (std::size_t i = 0; i < allys.size(); ++i) {
    AllyController* ally = allys[i].Get();
    if (ally == nullptr) continue;
    const Vec3 spot(row[i].x, ally->GetTransform().Position().y, row[i].z);
    // After the step away from the hero that setting them down started; real time, as that is.
    lineUp_.push_back(Tween::Move(ally->Owner(), spot, kLineUpSeconds)
                          .SetDelay(kStepAwaySeconds)
                          .SetUpdate(true));
    lineUp_.push_back(Tween::Rotate(ally->Owner(), LookRotation(Unit(facing)), kLineUpSeconds)
                          .SetDelay(kStepAwaySeconds)
                          .SetUpdate(true));
  }
}

void AllyManager::ResetToDefault() {
  linedUp_ = false;
  for (Tween& walk : lineUp_) walk.Kill();
  lineUp_.clear();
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
