#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/core/SteppingSystem.h"

namespace rl {

class Animator;

/// The scene's animation stage: steps every live animator once a frame by the frame's game time,
/// in the order they joined, after the tweens and before the late updates. Also keeps the clips
/// and controllers the scene's animators have loaded.
class AnimationSystem final : public SteppingSystem<Animator> {
 public:
  explicit AnimationSystem(const Resources& resources) : library_(resources) {}

  void OnAnimationStep(Scene& scene) override;
  AnimationLibrary& Library() { return library_; }

 private:
  AnimationLibrary library_;
};

}  // namespace rl
