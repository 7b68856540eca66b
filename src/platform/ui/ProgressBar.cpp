/*
 * Names the bar's fields for reading and writing, and limits what SetValue stores: 1.3 becomes 1
 * and -0.2 becomes 0.
 */
#include "platform/ui/ProgressBar.h"

#include "platform/core/FieldTraits.h"

#include <algorithm>

namespace rl {

RL_DEFINE_BEHAVIOUR(ProgressBar)

void ProgressBar::Describe(FieldList<ProgressBar>& f) {
  f.Field("value", &ProgressBar::value)
      .Field("backgroundColor", &ProgressBar::backgroundColor)
      .Field("fillColor", &ProgressBar::fillColor)
      .Field("cornerRadius", &ProgressBar::cornerRadius);
}

void ProgressBar::SetValue(float v) {
  value = std::clamp(v, 0.0f, 1.0f);
}

}  // namespace rl
