#pragma once

#include <cstdint>
#include <optional>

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
  /// Where the look-at point sits on the screen, from -1 (bottom edge) through 0 (centre) to 1
  /// (top edge).
  float lookAtScreenY = 0.0f;
  std::uint32_t blendHints = kBlendHintNone;
};

/// The rotation of a lens at `position` that shows `point` at height `screenY` (-1 bottom, 1
/// top) of a picture `fieldOfView` degrees high; null when the point is on the lens.
std::optional<Quat> AimAt(const Vec3& position, const Vec3& point, float screenY,
                          float fieldOfView);

/// The vertical field of view (degrees) that shows at least `horizontalFieldOfView` degrees
/// across a screen of `aspect` (width / height); `fieldOfView` when that already does, or when
/// either angle or the aspect is not above 0.
float FitHorizontalFieldOfView(float fieldOfView, float horizontalFieldOfView, float aspect);

}  // namespace rl
