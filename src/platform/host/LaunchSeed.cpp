/*
 * Picks the seed of a launch by falling through optional values, reading the system clock only
 * when nothing else supplies one.
 */
#include "platform/host/LaunchSeed.h"

#include <chrono>

#include "platform/host/InputScript.h"

namespace rl {

std::uint64_t SeedFromClock() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
}

std::uint64_t LaunchSeed(const InputScript* replay, std::optional<std::uint64_t> given) {
  // Presence decides, not value: a script seed of 0 still wins over a given 7.
  if (replay) return replay->seed.value_or(given.value_or(0));
  return given ? *given : SeedFromClock();
}

}  // namespace rl
