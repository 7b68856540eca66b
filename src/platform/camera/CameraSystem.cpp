/*
 * Passes each brain both the game and the unscaled frame time, between which its Step chooses.
 */
#include "platform/camera/CameraSystem.h"

#include "platform/camera/CameraBrain.h"
#include "platform/core/Engine.h"

namespace rl {

void CameraSystem::OnCameraStep(Scene& scene) {
  const Time& time = scene.GetEngine().GetTime();
  StepMembers([&](CameraBrain& brain) { brain.Step(time.DeltaTime(), time.UnscaledDeltaTime()); });
}

}  // namespace rl
