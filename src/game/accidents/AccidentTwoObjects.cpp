/*
 * Takes two objects through the accident's stages, each with its own sequences, path and turn.
 * StartAccident launches both first legs. AccidentNear, reached from outside or from the
 * completion of object 2's first leg, kills those legs and starts the second ones, and
 * AccidentFinished replaces these with the final moves. The started flag decides which of the two
 * routes into AccidentNear wins. ResetPositions stops object 2's sequences and restores the pose
 * that InitObjects recorded.
 */
#include "game/accidents/AccidentTwoObjects.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/SceneObject.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(AccidentTwoObjects)

void AccidentTwoObjects::Describe(FieldList<AccidentTwoObjects>& f) {
  f.Field("objectPathDuration1", &AccidentTwoObjects::objectPathDuration1)
      .Unit(FieldUnit::Seconds)
      .Field("rotation1", &AccidentTwoObjects::rotation1)
      .Unit(FieldUnit::Degrees)
      .Field("additionalHeight1", &AccidentTwoObjects::additionalHeight1)
      .Unit(FieldUnit::SceneUnits)
      .Field("effectStage1", &AccidentTwoObjects::effectStage1)
      .Field("objectPathDuration2", &AccidentTwoObjects::objectPathDuration2)
      .Unit(FieldUnit::Seconds)
      .Field("rotation2", &AccidentTwoObjects::rotation2)
      .Unit(FieldUnit::Degrees)
      .Field("additionalHeight2", &AccidentTwoObjects::additionalHeight2)
      .Unit(FieldUnit::SceneUnits)
      .Field("objectsToHide", &AccidentTwoObjects::objectsToHide)
      .Field("accidentObjectSecondary", &AccidentTwoObjects::accidentObjectSecondary)
      .Required()
      .Field("moveFrom2", &AccidentTwoObjects::moveFrom2)
      .Required()
      .Field("moveTo2", &AccidentTwoObjects::moveTo2)
      .Field("pathDuration1object2", &AccidentTwoObjects::pathDuration1object2)
      .Unit(FieldUnit::Seconds)
      .Field("rotation1object2", &AccidentTwoObjects::rotation1object2)
      .Unit(FieldUnit::Degrees)
      .Field("additionalHeight1object2", &AccidentTwoObjects::additionalHeight1object2)
      .Unit(FieldUnit::SceneUnits)
      .Field("effectStage1object2", &AccidentTwoObjects::effectStage1object2)
      .Field("pathDuration2object2", &AccidentTwoObjects::pathDuration2object2)
      .Unit(FieldUnit::Seconds)
      .Field("rotation2object2", &AccidentTwoObjects::rotation2object2)
      .Unit(FieldUnit::Degrees)
      .Field("additionalHeight2object2", &AccidentTwoObjects::additionalHeight2object2)
      .Unit(FieldUnit::SceneUnits);
}

void AccidentTwoObjects::InitObjects() {
  AccidentController::InitObjects();
  SceneObject* object = accidentObjectSecondary.Get();
  SceneObject* from = moveFrom2.Get();
  // If both fields are empty, the log names only accidentObjectSecondary. Without the object there
  // is no pose to record, so the method ends; a missing marker skips just the placing.
  if (object == nullptr || from == nullptr) {
    GetEngine().GetLog().Write(PathOf(Owner()) + ": AccidentTwoObjects: field \"" +
                               (object == nullptr ? "accidentObjectSecondary" : "moveFrom2") +
                               "\" is empty; the second object cannot be placed");
    if (object == nullptr) return;
  }
  // Unplaced, the object starts where the level put it, and a reset puts it back there.
  if (from != nullptr) PlaceOnMarker(*object, *from);
  // Read after the placing, so a reset returns object 2 to its marker and not to where the level
  // first had it.
  accidentObject2StartPos = object->GetTransform().Position();
  accidentObject2StartRotation = object->GetTransform().Rotation();
}

void AccidentTwoObjects::OnDestroy() {
  AccidentController::OnDestroy();
  // This copy is a field of the derived class, so the base cannot destroy it.
  DestroyCopy(GetScene(), effectStage1InstanceObject2);
}

void AccidentTwoObjects::StartAccident() {
  Stage1Object1();
  Stage1Object2();
  SwitchCamera(CameraView::Main);
}

void AccidentTwoObjects::Stage1Object1() {
  SceneObject* object = accidentObject.Get();
  if (object == nullptr) return;
  if (const SceneObject* target = moveTo.Get()) {
    // With objectPathDuration1 at 2, the move ends after 2 s while the turn runs on to 4 s, unless
    // AccidentNear kills the sequence first.
    sequence1 =
        StageMove(Owner(), *object, *target, additionalHeight1, objectPathDuration1, Ease::Linear);
    // The turn keeps its own length: the sequence lasts the longer of the two.
    JoinRotation(sequence1, *object, rotation1, kStage1RotationSeconds);
  }
  SpawnEffect(GetScene(), effectStage1, *object, effectStage1Instance);
}

void AccidentTwoObjects::Stage1Object2() {
  SceneObject* object = accidentObjectSecondary.Get();
  if (object == nullptr) return;
  if (const SceneObject* target = moveTo2.Get()) {
    seqSecondaryObj1 = StageMove(Owner(), *object, *target, additionalHeight1object2,
                                 pathDuration1object2, Ease::Linear);
    // The turn is as long as the move, so it cannot hold back the completion: with
    // pathDuration1object2 at 3, both end at 3 s and the crash follows at once. A longer turn here
    // would delay the crash past the end of the path.
    JoinRotation(seqSecondaryObj1, *object, rotation1object2, pathDuration1object2);
    // Object 2 at the end of its path is the crash itself, trigger or not. The sequence is
    // linked to this controller's object, so the call never reaches a destroyed controller.
    seqSecondaryObj1.OnComplete([this] { AccidentNear(); });
  }
  SpawnEffect(GetScene(), effectStage1object2, *object, effectStage1InstanceObject2);
}

void AccidentTwoObjects::AccidentNear() {
  if (started) return;
  // Set ahead of the kills and the new moves, so a second call arriving during them stops at the
  // guard instead of restarting the stage.
  started = true;
  MarkTriggerFired();
  // The first legs end here even when unfinished; left running, they would pull the objects
  // against the second legs.
  sequence1.Kill();
  seqSecondaryObj1.Kill();
  Stage2Object1();
  Stage2Object2();
  SwitchCamera(CameraView::Point1);
  ToggleTempObjects(false);
  SetTimescale(slowModeTimeScale);
}

// Object 1 changes its target from moveTo to moveToMore for this leg. The main effect is spawned
// at the object even when that marker is missing.
void AccidentTwoObjects::Stage2Object1() {
  SceneObject* object = accidentObject.Get();
  if (object == nullptr) return;
  if (const SceneObject* target = moveToMore.Get()) {
    sequence2 = StageMove(Owner(), *object, *target, additionalHeight2, objectPathDuration2);
    JoinRotation(sequence2, *object, rotation2, objectPathDuration2);
  }
  SpawnMainEffect(*object);
}

// Object 2 keeps moveTo2, the target of its first leg. No effect is spawned here, because
// Stage2Object1 spawns the accident's main effect at object 1.
void AccidentTwoObjects::Stage2Object2() {
  SceneObject* object = accidentObjectSecondary.Get();
  const SceneObject* target = moveTo2.Get();
  if (object == nullptr || target == nullptr) return;
  seqSecondaryObj2 =
      StageMove(Owner(), *object, *target, additionalHeight2object2, pathDuration2object2);
  JoinRotation(seqSecondaryObj2, *object, rotation2object2, pathDuration2object2);
}

void AccidentTwoObjects::AccidentFinished() {
  // The second legs stop before the final moves start, so each object follows one sequence at a
  // time.
  sequence2.Kill();
  seqSecondaryObj2.Kill();
  // A level without the markers has no final move for that object.
  if (SceneObject* object = accidentObject.Get(); object != nullptr && moveToMore) {
    sequence3 = FinalMove(Owner(), *object, *moveToMore.Get());
  }
  if (SceneObject* object = accidentObjectSecondary.Get(); object != nullptr && moveTo2) {
    seqSecondaryObj3 = FinalMove(Owner(), *object, *moveTo2.Get());
  }
}

void AccidentTwoObjects::ResetPositions() {
  AccidentController::ResetPositions();
  ToggleTempObjects(true);
  // The sequences are killed before the pose is written back, otherwise a live move would carry
  // object 2 away from its start again.
  seqSecondaryObj1.Kill();
  seqSecondaryObj2.Kill();
  seqSecondaryObj3.Kill();
  DestroyCopy(GetScene(), effectStage1InstanceObject2);
  if (SceneObject* object = accidentObjectSecondary.Get()) {
    // Relies on InitObjects having recorded the pose; until then the fields hold the origin and no
    // rotation.
    object->GetTransform().SetPositionAndRotation(accidentObject2StartPos,
                                                  accidentObject2StartRotation);
  }
}

}  // namespace rl::game
