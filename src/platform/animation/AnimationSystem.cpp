/*
 * Advances the registered animators: an animation step reads the engine's frame time once and
 * passes it to Step, so they move by the same amount.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

namespace rl {

void AnimationSystem::Add(Animator& animator) {
  animators_.Add(animator);
}

void AnimationSystem::Remove(Animator& animator) {
  animators_.Remove(animator);
}

void AnimationSystem::OnAnimationStep(Scene& scene) {
  const float seconds = scene.GetEngine().GetTime().DeltaTime();
  animators_.StepLive([&](Animator& animator) { animator.Step(seconds); });
}

}  // namespace rl
