/*
 * Runs the stage moves of one flying object on three tween sequences that belong to the caller.
 * Stage 2 kills the first sequence and the final move kills the second, so the stages have to be
 * started in order for one move to hand over to the next. The members are references, which is why
 * const methods can replace the caller's sequences.
 */
#include "game/accidents/AccidentStageMover.h"

#include "game/accidents/AccidentController.h"
#include "platform/core/SceneObject.h"

namespace rl::game {

void AccidentStageMover::StartStage1(const StageLeg& leg, const TemplateRef& effect,
                                     Ref<SceneObject>& effectInstance) const {
  if (target != nullptr) {
    sequence1 = AccidentController::StageMove(owner, object, *target, leg.height, leg.seconds);
    // A turn without a move has no sequence to join and is left out.
    AccidentController::JoinRotation(sequence1, object, leg.rotation, leg.rotationSeconds);
  }
  // The effect and the camera switch do not depend on a target, so an object that stays put still
  // gets both.
  AccidentController::SpawnEffect(*owner.GetScene(), effect, object, effectInstance);
  AccidentController::SwitchCamera(CameraView::Main);
}

void AccidentStageMover::StartStage2(const StageLeg& leg) const {
  sequence1.Kill();
  if (target == nullptr) return;
  sequence2 = AccidentController::StageMove(owner, object, *target, leg.height, leg.seconds);
  AccidentController::JoinRotation(sequence2, object, leg.rotation, leg.rotationSeconds);
}

void AccidentStageMover::StartFinalMove() const {
  sequence2.Kill();
  if (target != nullptr) sequence3 = AccidentController::FinalMove(owner, object, *target);
}

void AccidentStageMover::StopAll() const {
  sequence1.Kill();
  sequence2.Kill();
  sequence3.Kill();
}

}  // namespace rl::game
