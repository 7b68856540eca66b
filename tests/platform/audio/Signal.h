#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace rl::test {

/// Figures of a stereo, interleaved 16-bit mix at AudioDevice::kMixRate, over the window
/// [from, to) in seconds.
struct Signal {
  const std::vector<std::int16_t>& mix;

  enum class Channel { Both, Left, Right };

  std::size_t Frame(double seconds) const {
    const auto f = static_cast<std::size_t>(std::max(seconds, 0.0) * AudioDevice::kMixRate);
    return std::min(f, mix.size() / 2);
  }
  double Seconds() const { return static_cast<double>(mix.size() / 2) / AudioDevice::kMixRate; }

  /// Root mean square level in dB of full scale; -200 for digital silence.
  double RmsDb(double from, double to, Channel channel = Channel::Both) const {
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t f = Frame(from); f < Frame(to); ++f) {
      for (int c = 0; c < 2; ++c) {
        if ((channel == Channel::Left && c == 1) || (channel == Channel::Right && c == 0)) continue;
        const double s = mix[2 * f + c] / 32768.0;
        sum += s * s;
        ++count;
      }
    }
    if (count == 0 || sum == 0.0) return -200.0;
    return 10.0 * std::log10(sum / count);
  }

  /// Sign changes of the left+right sum per second: a rough pitch measure that halves when a
  /// sound plays at half speed.
  double ZeroCrossingsPerSecond(double from, double to) const {
    int crossings = 0;
    int previous = 0;
    for (std::size_t f = Frame(from); f < Frame(to); ++f) {
      const int s = mix[2 * f] + mix[2 * f + 1];
      const int sign = s > 0 ? 1 : (s < 0 ? -1 : 0);
      if (sign != 0 && previous != 0 && sign != previous) ++crossings;
      if (sign != 0) previous = sign;
    }
    return crossings / std::max(to - from, 1e-9);
  }

  /// The largest change between neighbouring samples of one channel (a click shows as a jump).
  int LargestStep(double from, double to) const {
    int largest = 0;
    for (std::size_t f = Frame(from) + 1; f < Frame(to); ++f) {
      for (int c = 0; c < 2; ++c)
        largest = std::max(largest, std::abs(mix[2 * f + c] - mix[2 * (f - 1) + c]));
    }
    return largest;
  }
};

}  // namespace rl::test
