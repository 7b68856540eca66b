#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rl {

/// One sound as the mixer takes it: mono 16-bit samples (mono, so that the mixer can place it
/// in the world).
struct SoundClip {
  std::string name;
  std::vector<std::int16_t> samples;
  int sampleRate = 22050;  ///< samples per second
  bool loop = false;       ///< made to repeat seamlessly: its end runs into its start

  float Seconds() const { return static_cast<float>(samples.size()) / sampleRate; }
};

}  // namespace rl
