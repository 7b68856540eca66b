#include "platform/camera/CameraSystem.h"

#include <algorithm>

#include "platform/camera/CameraBrain.h"
#include "platform/core/Engine.h"

namespace rl {

void CameraSystem::Add(CameraBrain& brain) {
  brains_.emplace_back(&brain);
}

void CameraSystem::Remove(CameraBrain& brain) {
  if (stepping_) {
    // Emptied, not erased, so the step under way keeps its place in the list.
    for (Ref<CameraBrain>& b : brains_) {
      if (b.Get() == &brain) b = nullptr;
    }
    return;
  }
  std::erase_if(brains_, [&](const Ref<CameraBrain>& b) { return !b || b.Get() == &brain; });
}

void CameraSystem::OnCameraStep(Scene& scene) {
  const Time& time = scene.GetEngine().GetTime();
  // A brain may be removed meanwhile, or one added; those added wait for the next frame.
  stepping_ = true;
  const std::size_t count = brains_.size();
  for (std::size_t i = 0; i < count; ++i) {
    CameraBrain* brain = brains_[i].Get();
    if (brain != nullptr && brain->IsActiveAndEnabled()) {
      brain->Step(time.DeltaTime(), time.UnscaledDeltaTime());
    }
  }
  stepping_ = false;
  std::erase_if(brains_, [](const Ref<CameraBrain>& b) { return !b; });
}

}  // namespace rl
