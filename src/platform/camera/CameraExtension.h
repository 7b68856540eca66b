#pragma once

#include "platform/camera/CameraState.h"
#include "platform/core/Behaviour.h"

namespace rl {

class VirtualCamera;

/// A hook on a virtual camera's pipeline: put one on the same object as the camera and it is
/// called after every stage, with the state as that stage left it.
class CameraExtension : public Behaviour {
  RL_BEHAVIOUR(CameraExtension, Behaviour)
 public:
  virtual void PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage,
                                         CameraState& state, float deltaSeconds) = 0;
};

}  // namespace rl
