/*
 * Turns a tween's progress into the share of the change to apply, and converts curves to names and
 * back. EaseValue settles both ends first and then picks the formula by curve; the in and in-out
 * bounces are mirrored from OutBounce. The name table is indexed by the enumeration's value, so
 * the two must keep the same order.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>

namespace rl {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.45f;

// Four parabolas that open upwards and meet at 1. As 2.75 squared is 7.5625, the first reaches 1
// at t = 1 / 2.75; the second has its low point of 0.75 at 1.5 / 2.75 and is back at 1 a distance
// of 0.5 / 2.75 to either side, since 0.25 + 0.75 = 1.
float OutBounce(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// Amplitude 1, so the phase shift is a quarter period.
float InElastic(float t, float period) {
  const float s = period / 4.0f;
  const float u = t - 1.0f;
  // At t = 1, u is 0 and the sine stands a quarter period before its zero, at -1, so the result is
  // 1.
  return -(std::exp2(10.0f * u) * std::sin((u - s) * (2.0f * kPi) / period));
}
float OutElastic(float t, float period) {
  const float s = period / 4.0f;
  return std::exp2(-10.0f * t) * std::sin((t - s) * (2.0f * kPi) / period) + 1.0f;
}

// In the order of Ease. A name left out would still compile and leave an empty one at the end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InElastic",  "OutElastic", "InOutElastic", "InBack",    "OutBack",    "InOutBack",
    "InBounce",  "OutBounce",  "InOutBounce"};

}  // namespace

// A t that is not a number fails the first comparison and gives 0.
float EaseValue(Ease ease, float t) {
  // The ends are exact for every curve: the formulas alone miss 1 by an ulp or two (back,
  // bounce) or by 2^-10 (exponential, elastic).
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2.0f);
    case Ease::InOutQuad:
      // The in-out curves double t so that each half spans 1: for t = 0.75, 1.5 becomes 0.5 and
      // the result is -0.5 * (0.5 * -1.5 - 1) = 0.875.
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t;
      t -= 1.0f;
      return -0.5f * (t * (t - 2.0f) - 1.0f);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      t -= 1.0f;
      return t * t * t + 1.0f;
    case Ease::InOutCubic:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t;
      t -= 2.0f;
      return 0.5f * (t * t * t + 2.0f);
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      t -= 1.0f;
      // The fourth power of the negative t is positive, so it is subtracted from 1 where the cubic
      // and quintic add.
      return -(t * t * t * t - 1.0f);
    case Ease::InOutQuart:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t * t;
      t -= 2.0f;
      return -0.5f * (t * t * t * t - 2.0f);
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      t -= 1.0f;
      return t * t * t * t * t + 1.0f;
    case Ease::InOutQuint:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t * t * t;
      t -= 2.0f;
      return 0.5f * (t * t * t * t * t + 2.0f);
    case Ease::InExpo:
      return std::exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * std::exp2(10.0f * (t - 1.0f));
      return 0.5f * (2.0f - std::exp2(-10.0f * (t - 1.0f)));
    case Ease::InCirc:
      return -(std::sqrt(1.0f - t * t) - 1.0f);
    case Ease::OutCirc:
      t -= 1.0f;
      return std::sqrt(1.0f - t * t);
    case Ease::InOutCirc:
      t *= 2.0f;
      if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
      t -= 2.0f;
      return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
    case Ease::InElastic:
      return InElastic(t, kElasticPeriod);
    case Ease::OutElastic:
      return OutElastic(t, kElasticPeriod);
    case Ease::InOutElastic:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * InElastic(t, kElasticInOutPeriod);
      return 0.5f * OutElastic(t - 1.0f, kElasticInOutPeriod) + 0.5f;
    case Ease::InBack:
      // Negative while t is below kBack / (kBack + 1), about 0.63: at 0.5 it gives about -0.088, a
      // step back before the start.
      return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack:
      t -= 1.0f;
      return t * t * ((kBack + 1.0f) * t + kBack) + 1.0f;
    case Ease::InOutBack:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * (t * t * ((kBackInOut + 1.0f) * t - kBackInOut));
      t -= 2.0f;
      return 0.5f * (t * t * ((kBackInOut + 1.0f) * t + kBackInOut) + 2.0f);
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // For t = 0.25 this is 0.5 * (1 - OutBounce(0.5)) = 0.5 * (1 - 0.765625), about 0.117.
      if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
      return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
  }
  // Reached only by a value outside the enumeration, which then moves linearly.
  return t;
}

std::string_view EaseName(Ease ease) {
  const int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? kNames[static_cast<std::size_t>(i)] : std::string_view("?");
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (int i = 0; i < kEaseCount; ++i) {
    if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

}  // namespace rl
