#pragma once

#include <vector>

#include "platform/camera/CameraState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {

/// One layer of shake: per-axis amplitudes and frequencies of a smooth Perlin signal.
struct NoiseChannel {
  Vec3 amplitude{0.0f};  ///< scene units for position channels, degrees for orientation ones
  Vec3 frequency{1.0f};  ///< cycles per second
};

/// The noise stage of a virtual camera: a sum of Perlin channels added to its position (camera
/// axes) and its orientation, scaled by the two gains that a shake turns up and down.
class CameraNoise final : public Behaviour {
  RL_BEHAVIOUR(CameraNoise, Behaviour)
 public:
  static void Describe(FieldList<CameraNoise>& f);

  std::vector<NoiseChannel> positionChannels;
  std::vector<NoiseChannel> orientationChannels;
  float amplitudeGain = 1.0f;  ///< multiplies every amplitude
  float frequencyGain = 1.0f;  ///< multiplies every frequency (the noise clock runs this fast)
  int seed = 0;                ///< offsets the signal so two cameras do not shake alike

  /// Advances the noise clock by deltaSeconds × frequencyGain and adds the offsets to `state`.
  void Apply(CameraState& state, float deltaSeconds);
  /// The noise clock, seconds.
  double NoiseTime() const { return noiseTime_; }

 private:
  double noiseTime_ = 0.0;
};

/// Smooth gradient noise in one dimension, in about [-1, 1]; 0 at every whole number.
float PerlinNoise1D(double x, int seed);

}  // namespace rl
