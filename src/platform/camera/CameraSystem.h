#pragma once

#include "platform/core/FrameSystem.h"
#include "platform/core/StepList.h"

namespace rl {

class CameraBrain;

/// The scene's camera stage: runs every live camera brain once a frame, after the late updates.
class CameraSystem final : public FrameSystem {
 public:
  void Add(CameraBrain& brain);
  void Remove(CameraBrain& brain);
  void OnCameraStep(Scene& scene) override;

 private:
  StepList<CameraBrain> brains_;
};

}  // namespace rl
