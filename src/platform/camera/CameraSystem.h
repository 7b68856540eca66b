#pragma once

#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Object.h"

namespace rl {

class CameraBrain;

/// The scene's camera stage: runs every live camera brain once a frame, after the late updates.
class CameraSystem final : public FrameSystem {
 public:
  void Add(CameraBrain& brain);
  void Remove(CameraBrain& brain);
  void OnCameraStep(Scene& scene) override;

 private:
  std::vector<Ref<CameraBrain>> brains_;
  bool stepping_ = false;
};

}  // namespace rl
