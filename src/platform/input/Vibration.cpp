/*
 * Passes buzz requests to the installed motor, or drops them.
 */
#include "platform/input/Vibration.h"

namespace rl {

void Vibration::Buzz(int milliseconds) const {
  if (enabled_ && motor_ && milliseconds > 0) motor_(milliseconds);
}

}  // namespace rl
