/*
 * Finds the RectTransform beside a control, looking it up afresh on each call.
 */
#include "platform/ui/UiControl.h"

#include "platform/ui/RectTransform.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(UiControl)

RectTransform* UiControl::Element() const {
  return GetComponent<RectTransform>();
}

}  // namespace rl
