#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {

/// A bar filled from the left edge by `value` (0 to 1) of its width.
class ProgressBar final : public Behaviour {
  RL_BEHAVIOUR(ProgressBar, Behaviour)
 public:
  static void Describe(FieldList<ProgressBar>& f);

  float value = 0.0f;  ///< 0 to 1
  Color backgroundColor{0.15f, 0.15f, 0.2f, 1.0f};
  Color fillColor{0.3f, 0.8f, 0.4f, 1.0f};
  float cornerRadius = 0.0f;  ///< canvas units

  float Value() const { return value; }
  /// Clamped to 0..1.
  void SetValue(float v);
};

}  // namespace rl
