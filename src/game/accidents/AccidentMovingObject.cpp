#include "game/accidents/AccidentMovingObject.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/SceneObject.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(AccidentMovingObject)

void AccidentMovingObject::Describe(FieldList<AccidentMovingObject>& f) {
  f.Field("objectPathDuration1", &AccidentMovingObject::objectPathDuration1)
      .Unit(FieldUnit::Seconds)
      .Field("rotation1", &AccidentMovingObject::rotation1)
      .Unit(FieldUnit::Degrees)
      .Field("additionalHeight1", &AccidentMovingObject::additionalHeight1)
      .Unit(FieldUnit::SceneUnits)
      .Field("effectStage1", &AccidentMovingObject::effectStage1)
      .Field("objectPathDuration2", &AccidentMovingObject::objectPathDuration2)
      .Unit(FieldUnit::Seconds)
      .Field("rotation2", &AccidentMovingObject::rotation2)
      .Unit(FieldUnit::Degrees)
      .Field("additionalHeight2", &AccidentMovingObject::additionalHeight2)
      .Unit(FieldUnit::SceneUnits)
      .Field("objectsToHide", &AccidentMovingObject::objectsToHide);
}

void AccidentMovingObject::StartAccident() {
  SceneObject* object = accidentObject.Get();
  if (object == nullptr) return;
  if (const SceneObject* target = moveTo.Get()) {
    sequence1 = StageMove(Owner(), *object, *target, additionalHeight1, objectPathDuration1);
    // A turn without a move has no sequence to join and is left out.
    JoinRotation(sequence1, *object, rotation1, objectPathDuration1);
  }
  SpawnEffect(GetScene(), effectStage1, *object, effectStage1Instance);
  SwitchCamera(CameraView::Main);
}

void AccidentMovingObject::AccidentNear() {
  SceneObject* object = accidentObject.Get();
  if (object == nullptr) return;
  sequence1.Kill();
  if (const SceneObject* target = moveTo.Get()) {
    sequence2 = StageMove(Owner(), *object, *target, additionalHeight2, objectPathDuration2);
    JoinRotation(sequence2, *object, rotation2, objectPathDuration2);
  }
  SwitchCamera(CameraView::Point1);
  SpawnMainEffect(*object);
  ToggleTempObjects(false);
  SetTimescale(slowModeTimeScale);
}

void AccidentMovingObject::AccidentFinished() {
  sequence2.Kill();
  SceneObject* object = accidentObject.Get();
  const SceneObject* target = moveTo.Get();
  if (object == nullptr || target == nullptr) return;
  sequence3 = FinalMove(Owner(), *object, *target);
}

void AccidentMovingObject::ResetPositions() {
  AccidentController::ResetPositions();
  ToggleTempObjects(true);
}

}  // namespace rl::game
