#pragma once

#include "platform/camera/CameraExtension.h"

namespace rl::game {

/// Makes the virtual camera it sits on blend its orientation as a plain turn, without keeping
/// its look-at target in view during the blend.
class IgnoreLookAtExtension : public CameraExtension {
  RL_BEHAVIOUR(IgnoreLookAtExtension, CameraExtension)
 public:
  void PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage, CameraState& state,
                                 float deltaSeconds) override;
};

}  // namespace rl::game
