/*
 * Adds layered, repeatable shake to a camera state. Apply advances the noise clock, sums one
 * Signal per channel for position and for orientation, scales both sums and applies them to the
 * pose. Signal samples PerlinNoise1D once per axis, which fades between hashed gradients at the
 * two neighbouring whole numbers.
 */
#include "platform/camera/CameraNoise.h"

#include "platform/core/FieldTraits.h"

#include <cmath>
#include <cstdint>

namespace rl {

RL_DEFINE_BEHAVIOUR(CameraNoise)

template <>
struct FieldTraits<NoiseChannel> {
  static void Read(const nlohmann::json& value, NoiseChannel& out, FieldReader& reader) {
    if (!value.is_object()) {
      reader.Fail("expected {\"amplitude\": [x, y, z], \"frequency\": [x, y, z]}");
    }
    if (value.contains("amplitude"))
      FieldTraits<Vec3>::Read(value["amplitude"], out.amplitude, reader);
    if (value.contains("frequency"))
      FieldTraits<Vec3>::Read(value["frequency"], out.frequency, reader);
  }
  static void Copy(const NoiseChannel& source, NoiseChannel& target, const CopyMap&) {
    target = source;
  }
  static void Write(const NoiseChannel& value, nlohmann::json& out, FieldWriter& writer) {
    out = nlohmann::json::object();
    FieldTraits<Vec3>::Write(value.amplitude, out["amplitude"], writer);
    FieldTraits<Vec3>::Write(value.frequency, out["frequency"], writer);
  }
};

void CameraNoise::Describe(FieldList<CameraNoise>& f) {
  f.Field("positionChannels", &CameraNoise::positionChannels)
      .Field("orientationChannels", &CameraNoise::orientationChannels)
      .Field("amplitudeGain", &CameraNoise::amplitudeGain)
      .Field("frequencyGain", &CameraNoise::frequencyGain)
      .Field("seed", &CameraNoise::seed);
}

namespace {

// The arithmetic is unsigned, so overflow wraps and negative lattice points hash as well as
// positive ones.
std::uint32_t Hash(std::int64_t lattice, std::uint32_t seed) {
  std::uint64_t h =
      static_cast<std::uint64_t>(lattice) * 0x9E3779B97F4A7C15ull + seed * 0xBF58476D1CE4E5B9ull;
  h ^= h >> 31;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 29;
  return static_cast<std::uint32_t>(h);
}

// A gradient in [-1, 1] for a lattice point.
float Gradient(std::int64_t lattice, std::uint32_t seed) {
  // The low 16 bits span 0 to 65535, so 0 maps to -1 and 65535 to 1.
  return static_cast<float>(Hash(lattice, seed) & 0xFFFF) / 32767.5f - 1.0f;
}

// One signal per channel axis, so that no two axes move in step.
Vec3 Signal(const NoiseChannel& channel, double time, int seed, int channelIndex) {
  Vec3 out;
  for (int axis = 0; axis < 3; ++axis) {
    // Channels lie 7 apart, so their three axes never share a stream: seed 2, channel 1, axis 2
    // gives 194 + 7 + 2 = 203.
    const int stream = seed * 97 + channelIndex * 7 + axis;
    out[axis] =
        channel.amplitude[axis] *
        PerlinNoise1D(time * static_cast<double>(channel.frequency[axis]) + stream * 17.31, stream);
  }
  return out;
}

}  // namespace

float PerlinNoise1D(double x, int seed) {
  // Floor, unlike truncation, keeps f in 0..1 below zero: -0.25 gives cell -1 and f 0.75.
  const double cell = std::floor(x);
  const auto i = static_cast<std::int64_t>(cell);
  const auto f = static_cast<float>(x - cell);
  const auto s = static_cast<std::uint32_t>(seed);
  const float a = Gradient(i, s) * f;
  const float b = Gradient(i + 1, s) * (f - 1.0f);
  // The fade is flat at 0 and 1, so neighbouring cells join smoothly. Gradients 1 and -1 at f =
  // 0.5 make a and b both 0.5, and the result 1.
  const float fade = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
  // Gradient noise in 1D peaks at half a gradient; doubling brings it to about [-1, 1].
  return 2.0f * (a + (b - a) * fade);
}

void CameraNoise::Apply(CameraState& state, float deltaSeconds) {
  // Accumulating scaled steps lets frequencyGain change the speed without making the signal jump.
  noiseTime_ += static_cast<double>(deltaSeconds) * frequencyGain;
  Vec3 offset(0.0f);
  for (std::size_t i = 0; i < positionChannels.size(); ++i) {
    offset += Signal(positionChannels[i], noiseTime_, seed, static_cast<int>(i));
  }
  Vec3 degrees(0.0f);
  for (std::size_t i = 0; i < orientationChannels.size(); ++i) {
    // The shifted seed gives orientation channels other streams than the position channels of the
    // same index.
    degrees += Signal(orientationChannels[i], noiseTime_, seed + 1000, static_cast<int>(i));
  }
  // Position noise moves along the camera's own axes; orientation noise turns about them.
  state.position += state.rotation * (offset * amplitudeGain);
  // The turn comes after the move because the offset is meant for the unshaken axes.
  state.rotation = glm::normalize(state.rotation * EulerDegrees(degrees * amplitudeGain));
}

}  // namespace rl
