#pragma once

#include <cstdint>

namespace rl {

/// Uniform random numbers from a seed. The generator and the mapping to ranges are our own so
/// that a seed gives the same numbers on every standard library (replays depend on it).
class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { Seed(seed); }
  void Seed(std::uint64_t seed);

  /// A whole number from `minInclusive` up to but not including `maxExclusive`; `minInclusive`
  /// when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  /// A number in [min, max].
  float Range(float min, float max);
  /// A number in [0, 1).
  float Value();
  std::uint64_t NextBits();

 private:
  std::uint64_t state_[2] = {0, 0};
};

}  // namespace rl
