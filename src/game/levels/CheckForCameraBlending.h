#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"

namespace rl {
class CameraBrain;
}

namespace rl::game {

/// Watches the camera brain on its own object and announces the start and the end of each run
/// of blending: once per run, a blend begun while another runs being part of the same run.
class CheckForCameraBlending : public Behaviour {
  RL_BEHAVIOUR(CheckForCameraBlending, Behaviour)
 public:
  static inline Event<> onCameraBlendStarted;
  static inline Event<CameraBrain*> onCameraBlendFinished;

  Ref<CameraBrain> cameraBrain;
  bool wasBlendingLastFrame = false;

  void OnCreate() override;
  void Update() override;
};

}  // namespace rl::game
