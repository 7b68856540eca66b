/*
 * Passes one reading of the engine's frame time to the step of the animators that have joined.
 */
#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"

namespace rl {

void AnimationSystem::OnAnimationStep(Scene& scene) {
  const float seconds = scene.GetEngine().GetTime().DeltaTime();
  StepMembers([&](Animator& animator) { animator.Step(seconds); });
}

}  // namespace rl
