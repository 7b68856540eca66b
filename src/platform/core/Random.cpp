/*
 * Expands one seed into two words of state and derives every integer and float from the same
 * stream of 64-bit draws. Each draw advances the state, so equal seeds give equal results only
 * when the calls also come in the same order.
 */
#include "platform/core/Random.h"

namespace rl {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
  state_[0] = SplitMix(seed);
  state_[1] = SplitMix(seed);
}

std::uint64_t Random::NextBits() {
  // xoroshiro128+
  const std::uint64_t s0 = state_[0];
  std::uint64_t s1 = state_[1];
  const std::uint64_t result = s0 + s1;
  s1 ^= s0;
  state_[0] = Rotl(s0, 24) ^ s1 ^ (s1 << 16);
  state_[1] = Rotl(s1, 37);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened to 64 bits first, because the distance between two ints can overflow an int.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  // The limit is a multiple of the span: for a span of 10 it ends in 610 where UINT64_MAX ends in
  // 615, and the few draws from there up are redrawn.
  std::uint64_t bits = NextBits();
  while (bits >= limit) bits = NextBits();
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(bits % span));
}

float Random::Value() {
  // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still below
  // 1.
  return static_cast<float>(NextBits() >> 40) / static_cast<float>(1 << 24);
}

float Random::Range(float min, float max) {
  return min + (max - min) * Value();
}

}  // namespace rl
