#pragma once

#include "platform/core/SteppingSystem.h"

namespace rl {

class CameraBrain;

/// The scene's camera stage: runs every live camera brain once a frame, after the late updates.
class CameraSystem final : public SteppingSystem<CameraBrain> {
 public:
  void OnCameraStep(Scene& scene) override;
};

}  // namespace rl
