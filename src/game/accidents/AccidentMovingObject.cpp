/*
 * Plays the accident stages for a single object by handing each leg's numbers to an
 * AccidentStageMover, and adds the camera, effect, hidden objects and slow motion around stage 2.
 * The base class's sequences go into every mover, so its reset can stop them.
 */
#include "game/accidents/AccidentMovingObject.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/SceneObject.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(AccidentMovingObject)

void AccidentMovingObject::Describe(FieldList<AccidentMovingObject>& f) {
  DescribeStageFields(f);
}

void AccidentMovingObject::StartAccident() {
  if (SceneObject* object = accidentObject.Get()) {
    Mover(*object).StartStage1(Leg1(), effectStage1, effectStage1Instance);
  }
}

void AccidentMovingObject::AccidentNear() {
  SceneObject* object = accidentObject.Get();
  // Without the object the whole stage is skipped, so the view and the speed stay as they were.
  if (object == nullptr) return;
  Mover(*object).StartStage2(Leg2());
  SwitchCamera(CameraView::Point1);
  SpawnMainEffect(*object);
  ToggleTempObjects(false);
  SetTimescale(slowModeTimeScale);
}

void AccidentMovingObject::AccidentFinished() {
  if (SceneObject* object = accidentObject.Get()) {
    Mover(*object).StartFinalMove();
  } else {
    // With no object left to move, the stage 2 sequence is simply stopped.
    sequence2.Kill();
  }
}

AccidentStageMover AccidentMovingObject::Mover(SceneObject& object) {
  return {Owner(), object, moveTo.Get(), sequence1, sequence2, sequence3};
}

void AccidentMovingObject::ResetPositions() {
  AccidentController::ResetPositions();
  ToggleTempObjects(true);
}

}  // namespace rl::game
