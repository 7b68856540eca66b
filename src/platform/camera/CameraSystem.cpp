/*
 * Keeps the brains that add themselves to the scene and steps the live ones with both scaled and
 * unscaled frame time, leaving the choice to each brain.
 */
#include "platform/camera/CameraSystem.h"

#include "platform/camera/CameraBrain.h"
#include "platform/core/Engine.h"

namespace rl {

void CameraSystem::Add(CameraBrain& brain) {
  brains_.Add(brain);
}

void CameraSystem::Remove(CameraBrain& brain) {
  brains_.Remove(brain);
}

void CameraSystem::OnCameraStep(Scene& scene) {
  const Time& time = scene.GetEngine().GetTime();
  brains_.StepLive(
      [&](CameraBrain& brain) { brain.Step(time.DeltaTime(), time.UnscaledDeltaTime()); });
}

}  // namespace rl
