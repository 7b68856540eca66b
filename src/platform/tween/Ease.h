#pragma once

#include <optional>
#include <string_view>

namespace rl {

/// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps to the share of the
/// change applied. These are the classic equations of the standard easing set: back overshoots by
/// 1.70158 (in-out: 1.70158 × 1.525), elastic has amplitude 1 and a period of 0.3 of the duration
/// (in-out: 0.45), bounce uses the 7.5625 / 2.75 parabolas. Every curve gives exactly 0 at 0 and
/// exactly 1 at 1, so a tween ends on its target.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// The eased share for progress `t`; `t` is clamped to 0..1 first.
float EaseValue(Ease ease, float t);

/// "Linear", "InSine", ... "InOutBounce": the enumeration value's own name.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace rl
