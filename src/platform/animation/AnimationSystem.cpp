#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

namespace rl {

void AnimationSystem::Add(Animator& animator) {
  animators_.emplace_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
  if (stepping_) {
    // Emptied, not erased, so the step under way keeps its place in the list.
    for (Ref<Animator>& a : animators_) {
      if (a.Get() == &animator) a = nullptr;
    }
    return;
  }
  std::erase_if(animators_, [&](const Ref<Animator>& a) { return !a || a.Get() == &animator; });
}

void AnimationSystem::OnAnimationStep(Scene& scene) {
  const float seconds = scene.GetEngine().GetTime().DeltaTime();
  // A step may remove animators or add some; those added wait for the next frame.
  stepping_ = true;
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Animator* animator = animators_[i].Get();
    if (animator != nullptr && animator->IsActiveAndEnabled()) animator->Step(seconds);
  }
  stepping_ = false;
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace rl
