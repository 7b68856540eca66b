#include "platform/camera/CameraSystem.h"

#include <algorithm>

#include "platform/camera/CameraBrain.h"
#include "platform/core/Engine.h"

namespace rl {

void CameraSystem::Add(CameraBrain& brain) {
  brains_.emplace_back(&brain);
}

void CameraSystem::Remove(CameraBrain& brain) {
  std::erase_if(brains_, [&](const Ref<CameraBrain>& b) { return !b || b.Get() == &brain; });
}

void CameraSystem::OnCameraStep(Scene& scene) {
  const Time& time = scene.GetEngine().GetTime();
  const std::vector<Ref<CameraBrain>> brains = brains_;  // a brain may be removed meanwhile
  for (const Ref<CameraBrain>& brain : brains) {
    if (brain && brain->IsActiveAndEnabled())
      brain->Step(time.DeltaTime(), time.UnscaledDeltaTime());
  }
}

}  // namespace rl
