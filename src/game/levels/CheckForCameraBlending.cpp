/*
 * Compares the brain's blending state with the previous frame's and raises an event only when it
 * changes.
 */
#include "game/levels/CheckForCameraBlending.h"

#include "platform/camera/CameraBrain.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(CheckForCameraBlending)

void CheckForCameraBlending::OnCreate() {
  cameraBrain = GetComponent<CameraBrain>();
}

void CheckForCameraBlending::Update() {
  CameraBrain* brain = cameraBrain.Get();
  // A missing brain counts as not blending, so losing it mid-blend raises the finish event with
  // null.
  const bool blending = brain != nullptr && brain->IsBlending();
  if (blending) {
    if (!wasBlendingLastFrame) onCameraBlendStarted.Raise();
    wasBlendingLastFrame = true;
  } else if (wasBlendingLastFrame) {
    onCameraBlendFinished.Raise(brain);
    wasBlendingLastFrame = false;
  }
}

}  // namespace rl::game
