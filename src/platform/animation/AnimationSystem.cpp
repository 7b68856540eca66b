#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

namespace rl {

void AnimationSystem::Add(Animator& animator) {
  animators_.emplace_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
  std::erase_if(animators_, [&](const Ref<Animator>& a) { return !a || a.Get() == &animator; });
}

void AnimationSystem::OnAnimationStep(Scene& scene) {
  const float seconds = scene.GetEngine().GetTime().DeltaTime();
  const std::vector<Ref<Animator>> animators = animators_;  // a step may destroy an animator
  for (const Ref<Animator>& animator : animators) {
    if (animator && animator->IsActiveAndEnabled()) animator->Step(seconds);
  }
}

}  // namespace rl
