#pragma once

#include <cstdint>
#include <optional>

namespace rl {

struct InputScript;

/// A seed that differs from launch to launch: microseconds since 1970-01-01 UTC, which stays below
/// 2^53, so a script that carries it survives any JSON reader (a browser's numbers included).
std::uint64_t SeedFromClock();

/// The seed of one launch. A replay takes the seed its script carries, else `given`, else 0, the
/// seed every launch had before scripts carried one, so older scripts replay as they were made.
/// Any other launch takes `given`, else the clock's.
std::uint64_t LaunchSeed(const InputScript* replay, std::optional<std::uint64_t> given);

}  // namespace rl
