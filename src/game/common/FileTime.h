#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace rl {
class Engine;
}

namespace rl::game {

/// An instant in 100-nanosecond ticks, the resolution of a file time.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using UtcInstant = std::chrono::time_point<std::chrono::system_clock, Ticks>;

/// File time of 1970-01-01 00:00:00 UTC: the ticks from 1601 to the system clock's epoch.
inline constexpr std::int64_t kUnixEpochFileTime = 116'444'736'000'000'000;
inline constexpr std::int64_t kTicksPerDay = 864'000'000'000;

/// The engine's wall clock as a UTC instant.
UtcInstant NowUtc(const Engine& engine);
/// Ticks since 1601-01-01 00:00:00 UTC.
std::int64_t ToFileTime(UtcInstant instant);
/// The instant a file time denotes; saturates at the ends of the range instead of overflowing.
UtcInstant FromFileTime(std::int64_t fileTime);
/// Whole days from `from` to `to`, truncated toward zero (negative when `to` is earlier).
std::int64_t WholeDaysBetween(UtcInstant from, UtcInstant to);

/// Formats a UTC instant with a date pattern of the kind "yyyy-MM-dd\THH:mm:ss": yyyy, MM, dd,
/// HH, mm and ss are the zero-padded fields, a backslash takes the next character literally, and
/// every other character stands for itself.
std::string FormatUtc(std::string_view pattern, UtcInstant instant);

}  // namespace rl::game
