#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/StepList.h"

namespace rl {

class Animator;

/// The scene's animation stage: steps every live animator once a frame by the frame's game time,
/// in the order they joined, after the tweens and before the late updates. Also keeps the clips
/// and controllers the scene's animators have loaded.
class AnimationSystem final : public FrameSystem {
 public:
  explicit AnimationSystem(const Resources& resources) : library_(resources) {}

  void Add(Animator& animator);
  void Remove(Animator& animator);
  void OnAnimationStep(Scene& scene) override;
  AnimationLibrary& Library() { return library_; }

 private:
  StepList<Animator> animators_;
  AnimationLibrary library_;
};

}  // namespace rl
