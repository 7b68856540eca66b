#include "platform/camera/CameraNoise.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(CameraNoise)

template <>
struct FieldTraits<NoiseChannel> {
  static void Read(const nlohmann::json& value, NoiseChannel& out, FieldReader& reader) {
    if (!value.is_object())
      reader.Fail("expected {\"amplitude\": [x, y, z], \"frequency\": [x, y, z]}");
    if (value.contains("amplitude"))
      FieldTraits<Vec3>::Read(value["amplitude"], out.amplitude, reader);
    if (value.contains("frequency"))
      FieldTraits<Vec3>::Read(value["frequency"], out.frequency, reader);
  }
  static void Copy(const NoiseChannel& s, NoiseChannel& t, const CopyMap&) { t = s; }
};

void CameraNoise::Describe(FieldList<CameraNoise>& f) {
  f.Field("positionChannels", &CameraNoise::positionChannels)
      .Field("orientationChannels", &CameraNoise::orientationChannels)
      .Field("amplitudeGain", &CameraNoise::amplitudeGain)
      .Field("frequencyGain", &CameraNoise::frequencyGain)
      .Field("seed", &CameraNoise::seed);
}

void CameraNoise::Apply(CameraState&, float deltaSeconds) {
  noiseTime_ += static_cast<double>(deltaSeconds) * frequencyGain;
}

float PerlinNoise1D(double, int) {
  return 0.0f;
}

}  // namespace rl
