#pragma once

#include <cmath>

namespace rl::game {

/// The once-a-second hook's rule, for a type that keeps its own `nextDue` (game seconds, 1 at the
/// start): true on the first frame at or after it, which then moves to the next whole second of
/// game time, so a long frame runs the hook once rather than once for each second it spanned.
inline bool EverySecondDue(double& nextDue, double now) {
  if (now < nextDue) return false;
  nextDue = std::floor(now) + 1.0;
  return true;
}

}  // namespace rl::game
