#include "game/path/CurvePathController.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(CurvePathController)

void CurvePathController::Describe(FieldList<CurvePathController>& f) {
  f.Field("point1", &CurvePathController::point1)
      .Field("point2", &CurvePathController::point2)
      .Field("point3", &CurvePathController::point3)
      .Field("vertexCount", &CurvePathController::vertexCount)
      .Field("speed", &CurvePathController::speed)
      .Field("maxCurveDistance", &CurvePathController::maxCurveDistance);
}

void CurvePathController::ResetPoint2Position() {}
void CurvePathController::ActivateLine() {}
void CurvePathController::DeactivateLine() {}
void CurvePathController::OnFirstFrame() {}
void CurvePathController::Update() {}
void CurvePathController::OnDestroy() {}
void CurvePathController::CalculateCurveLineMaxPoints() {}
void CurvePathController::SampleCurve() {}
void CurvePathController::SwipeDetector_OnSwipe(SwipeManager::SwipeAction) {}

}  // namespace rl::game
