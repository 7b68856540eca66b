/*
 * Adds the hint at the Finalize stage with a bitwise or, so hints already in the state are kept.
 */
#include "game/levels/IgnoreLookAtExtension.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(IgnoreLookAtExtension)

void IgnoreLookAtExtension::PostPipelineStageCallback(VirtualCamera& /*camera*/, CameraStage stage,
                                                      CameraState& state, float /*deltaSeconds*/) {
  if (stage == CameraStage::Finalize) state.blendHints |= kBlendHintIgnoreLookAtTarget;
}

}  // namespace rl::game
