/*
 * Carries one flying object through its stages when told to, leaving the moves to an
 * AccidentStageMover while it keeps the sequences, effect copies and start pose itself. OnCreate
 * places the object and records the pose that ResetPositions restores. The three stage calls are
 * meant to come in order, because each later one stops just the move before it.
 */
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
      .Field("effect", &NewAccidentObject::effect);
  DescribeStageFields(f);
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
  // Read after the placing, so a reset returns to the marker when there is one.
  accidentObjectStartPos = GetTransform().Position();
  accidentObjectStartRotation = GetTransform().Rotation();
  mainEffectCopy_.Fill(GetScene(), effect);
}

void NewAccidentObject::OnDestroy() {
  AccidentController::DestroyCopy(GetScene(), effectStage1Instance);
  AccidentController::DestroyCopy(GetScene(), mainEffectInstance);
}

void NewAccidentObject::OnAccidentStarted() {
  Mover().StartStage1(Leg1(), effectStage1, effectStage1Instance);
}

void NewAccidentObject::OnAccidentNear() {
  Mover().StartStage2(Leg2());
  // Built ahead: the crash is a frame that should not build it.
  AccidentController::SpawnReadyCopy(mainEffectCopy_, GetScene(), effect, Owner(),
                                     mainEffectInstance);
  ToggleTempObjects(false);
}

void NewAccidentObject::OnAccidentFinished() {
  Mover().StartFinalMove();
}

void NewAccidentObject::ResetPositions() {
  // The moves stop before the pose is restored, or a live sequence would pull the object off its
  // start.
  Mover().StopAll();
  AccidentController::DestroyCopy(GetScene(), effectStage1Instance);
  AccidentController::DestroyCopy(GetScene(), mainEffectInstance);
  mainEffectCopy_.Fill(GetScene(), effect);
  GetTransform().SetPositionAndRotation(accidentObjectStartPos, accidentObjectStartRotation);
  ToggleTempObjects(true);
}

AccidentStageMover NewAccidentObject::Mover() {
  // The owner is passed twice because it is both what flies and what the sequences are linked to.
  // A fresh mover for each call loses nothing, as it refers to this object's own sequences.
  return {Owner(), Owner(), moveTo.Get(), sequence1, sequence2, sequence3};
}

void NewAccidentObject::ToggleTempObjects(bool newValue) {
  AccidentController::ToggleObjects(objectsToHide, newValue);
}

}  // namespace rl::game
