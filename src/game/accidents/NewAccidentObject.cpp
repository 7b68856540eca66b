#include "game/accidents/NewAccidentObject.h"

#include "game/accidents/AccidentController.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/SceneObject.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(NewAccidentObject)

void NewAccidentObject::Describe(FieldList<NewAccidentObject>& f) {
  f.Field("moveFrom", &NewAccidentObject::moveFrom)
      .Required()
      .Field("moveTo", &NewAccidentObject::moveTo)
      .Field("effect", &NewAccidentObject::effect)
      .Field("objectPathDuration1", &NewAccidentObject::objectPathDuration1)
      .Unit(FieldUnit::Seconds)
      .Field("rotation1", &NewAccidentObject::rotation1)
      .Unit(FieldUnit::Degrees)
      .Field("additionalHeight1", &NewAccidentObject::additionalHeight1)
      .Unit(FieldUnit::SceneUnits)
      .Field("effectStage1", &NewAccidentObject::effectStage1)
      .Field("objectPathDuration2", &NewAccidentObject::objectPathDuration2)
      .Unit(FieldUnit::Seconds)
      .Field("rotation2", &NewAccidentObject::rotation2)
      .Unit(FieldUnit::Degrees)
      .Field("additionalHeight2", &NewAccidentObject::additionalHeight2)
      .Unit(FieldUnit::SceneUnits)
      .Field("objectsToHide", &NewAccidentObject::objectsToHide);
}

void NewAccidentObject::OnCreate() {
  if (const SceneObject* from = moveFrom.Get()) {
    AccidentController::PlaceOnMarker(Owner(), *from);
  } else {
    // Without a start marker the object stays where the level put it.
    GetEngine().GetLog().Write(AccidentController::PathOf(Owner()) +
                               ": NewAccidentObject: field \"moveFrom\" is empty; the object "
                               "stays where it stands");
  }
  accidentObjectStartPos = GetTransform().Position();
  accidentObjectStartRotation = GetTransform().Rotation();
}

void NewAccidentObject::OnDestroy() {
  AccidentController::DestroyCopy(GetScene(), effectStage1Instance);
  AccidentController::DestroyCopy(GetScene(), mainEffectInstance);
}

void NewAccidentObject::OnAccidentStarted() {
  if (const SceneObject* target = moveTo.Get()) {
    sequence1 = AccidentController::StageMove(Owner(), Owner(), *target, additionalHeight1,
                                              objectPathDuration1);
    AccidentController::JoinRotation(sequence1, Owner(), rotation1, kRotationSeconds);
  }
  AccidentController::SpawnEffect(GetScene(), effectStage1, Owner(), effectStage1Instance);
  AccidentController::SwitchCamera(CameraView::Main);
}

void NewAccidentObject::OnAccidentNear() {
  sequence1.Kill();
  if (const SceneObject* target = moveTo.Get()) {
    sequence2 = AccidentController::StageMove(Owner(), Owner(), *target, additionalHeight2,
                                              objectPathDuration2);
    AccidentController::JoinRotation(sequence2, Owner(), rotation2, kRotationSeconds);
  }
  AccidentController::SpawnEffect(GetScene(), effect, Owner(), mainEffectInstance);
  ToggleTempObjects(false);
}

void NewAccidentObject::OnAccidentFinished() {
  sequence2.Kill();
  if (const SceneObject* target = moveTo.Get()) {
    sequence3 = AccidentController::FinalMove(Owner(), Owner(), *target);
  }
}

void NewAccidentObject::ResetPositions() {
  sequence1.Kill();
  sequence2.Kill();
  sequence3.Kill();
  AccidentController::DestroyCopy(GetScene(), effectStage1Instance);
  AccidentController::DestroyCopy(GetScene(), mainEffectInstance);
  GetTransform().SetPositionAndRotation(accidentObjectStartPos, accidentObjectStartRotation);
  ToggleTempObjects(true);
}

void NewAccidentObject::ToggleTempObjects(bool newValue) {
  AccidentController::ToggleObjects(objectsToHide, newValue);
}

}  // namespace rl::game
