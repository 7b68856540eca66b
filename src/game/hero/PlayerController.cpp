#include "game/hero/PlayerController.h"

#include "game/levels/LevelManager.h"
#include "game/path/CurvePathController.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(PlayerController)

void PlayerController::Describe(FieldList<PlayerController>& f) {
  f.Field("pathDuration", &PlayerController::pathDuration);
}

void PlayerController::OnCreate() {
  Instance = this;
}

void PlayerController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void PlayerController::ResetToDefault() {
  CurvePathController* path = LevelManager::Instance != nullptr
                                  ? LevelManager::Instance->CurrentCurvePathController()
                                  : nullptr;
  if (path != nullptr && path->Point1() != nullptr) {
    GetTransform().SetPosition(path->Point1()->GetTransform().Position());
  }
  isRunning = false;
  currentHeldEnemies.clear();
}

}  // namespace rl::game
