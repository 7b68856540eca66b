/*
 * Finds the rescue line's path among its children at creation and, on reset, returns speed, view
 * and line to their resting state.
 */
#include "game/accidents/NewAccidentController.h"

#include "game/accidents/AccidentController.h"
#include "game/flow/TimeControl.h"
#include "game/path/CurvePathController.h"
#include "platform/core/Engine.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(NewAccidentController)

void NewAccidentController::OnCreate() {
  curvePathController = GetComponentInChildren<CurvePathController>();
  // Called last, so that an override finds the search for curvePathController already done.
  InitObjects();
}

void NewAccidentController::ResetPositions() {
  if (TimeControl::Instance != nullptr) {
    TimeControl::Instance->SetTimescale(1.0f);
  } else {
    // With no TimeControl instance, normal speed is applied to the engine's time directly instead
    // of being skipped.
    TimeControl::ApplyTimescale(GetEngine().GetTime(), 1.0f);
  }
  AccidentController::SwitchCamera(CameraView::Main);
  if (CurvePathController* path = curvePathController.Get()) {
    path->DeactivateLine();
    path->ResetPoint2Position();
  }
}

}  // namespace rl::game
