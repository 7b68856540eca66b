#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace rl {

/// Hints a virtual camera gives the brain about how to blend it. Bit values, combined with |.
enum CameraBlendHint : std::uint32_t {
  kBlendHintNone = 0,
  /// Blend this camera's orientation as a plain rotation instead of keeping its target in view.
  kBlendHintIgnoreLookAtTarget = 32,
};

/// The stages a virtual camera's pipeline runs each camera step, in this order.
enum class CameraStage : int { Body = 0, Aim = 1, Noise = 2, Finalize = 3 };

/// What one virtual camera (or a blend of two) asks of the lens this frame.
struct CameraState {
  Vec3 position{0.0f};  ///< scene units
  Quat rotation{1, 0, 0, 0};
  float fieldOfView = 60.0f;  ///< vertical, degrees
  bool hasLookAt = false;     ///< lookAtPoint is meaningful
  Vec3 lookAtPoint{0.0f};     ///< scene units
  std::uint32_t blendHints = kBlendHintNone;
};

}  // namespace rl
