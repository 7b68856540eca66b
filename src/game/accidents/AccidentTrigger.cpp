/*
 * Turns the first tagged collider to enter during a running level into the Near stage of the
 * current level's accident.
 */
#include "game/accidents/AccidentTrigger.h"

#include "game/accidents/AccidentController.h"
#include "game/flow/GameController.h"
#include "game/levels/LevelManager.h"
#include "platform/physics/Collider.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(AccidentTrigger)

void AccidentTrigger::OnTriggerEnter(Collider& other) {
  if (started) return;
  if (!other.CompareTag("AccidentObject")) return;
  if (GameController::Instance == nullptr || !GameController::Instance->IsLevelStarted()) return;
  // Set before the stage runs, so a later entry returns at the top until ResetToDefault clears the
  // flag.
  started = true;
  if (LevelManager::Instance == nullptr) return;
  if (AccidentController* accident = LevelManager::Instance->CurrentAccidentController()) {
    accident->RunStage(AccidentController::Stage::Near);
  }
}

}  // namespace rl::game
