#include "game/accidents/AccidentController.h"

#include "game/flow/TimeControl.h"
#include "game/levels/CameraController.h"
#include "game/levels/LevelManager.h"
#include "game/path/CurvePathController.h"
#include "platform/core/Engine.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(AccidentController)

void AccidentController::Describe(FieldList<AccidentController>& f) {
  f.Field("slowModeTimeScale", &AccidentController::slowModeTimeScale)
      .Field("accidentObject", &AccidentController::accidentObject)
      .Field("moveFrom", &AccidentController::moveFrom)
      .Field("moveTo", &AccidentController::moveTo)
      .Field("moveToMore", &AccidentController::moveToMore)
      .Field("effect", &AccidentController::effect);
}

void AccidentController::OnCreate() {
  curvePathController = GetComponentInChildren<CurvePathController>();
  InitObjects();
}

void AccidentController::InitObjects() {
  SceneObject* object = accidentObject.Get();
  SceneObject* from = moveFrom.Get();
  if (object == nullptr || from == nullptr) {
    GetEngine().GetLog().Write(Owner().Name() + ": AccidentController: field \"" +
                               (object == nullptr ? "accidentObject" : "moveFrom") +
                               "\" is empty; the accident cannot be placed");
    return;
  }
  Transform& t = object->GetTransform();
  const Vec3 marker = from->GetTransform().Position();
  t.SetPosition(Vec3(marker.x, t.Position().y, marker.z));
  accidentObjectStartPos = t.Position();
  accidentObjectStartRotation = t.Rotation();
}

void AccidentController::ResetPositions() {
  started = false;
  if (SceneObject* copy = effectStage1Instance.Get();
      copy != nullptr && !copy->IsDestroyPending()) {
    GetScene().Destroy(*copy);
  }
  if (SceneObject* copy = mainEffectInstance.Get(); copy != nullptr && !copy->IsDestroyPending()) {
    GetScene().Destroy(*copy);
  }
  if (TimeControl::Instance != nullptr) {
    TimeControl::Instance->SetTimescale(1.0f);
  } else {
    TimeControl::ApplyTimescale(GetEngine().GetTime(), 1.0f);
  }
  if (LevelManager::Instance != nullptr) {
    if (CameraController* cameras = LevelManager::Instance->CurrentCameraController()) {
      cameras->SwitchToCameraView(CameraView::Main);
    }
  }
  if (CurvePathController* path = curvePathController.Get()) {
    path->DeactivateLine();
    path->ResetPoint2Position();
  }
  if (SceneObject* object = accidentObject.Get()) {
    object->GetTransform().SetPositionAndRotation(accidentObjectStartPos,
                                                  accidentObjectStartRotation);
  }
}

}  // namespace rl::game
