/*
 * Converts between UTC instants and file times by shifting the tick count by a fixed epoch offset,
 * counts whole days between two instants, and writes an instant out by a pattern. Apart from
 * NowUtc, which reads the engine's wall clock, the results depend on the arguments alone.
 */
#include "game/common/FileTime.h"

#include <cstdio>
#include <limits>

#include "platform/core/Engine.h"

namespace rl::game {

UtcInstant NowUtc(const Engine& engine) {
  return std::chrono::time_point_cast<Ticks>(engine.WallClockNow());
}

std::int64_t ToFileTime(UtcInstant instant) {
  return instant.time_since_epoch().count() + kUnixEpochFileTime;
}

UtcInstant FromFileTime(std::int64_t fileTime) {
  std::int64_t sinceUnix = 0;
  // A file time too far below zero would overflow here; it becomes the earliest instant that fits
  // instead of wrapping round.
  if (__builtin_sub_overflow(fileTime, kUnixEpochFileTime, &sinceUnix)) {
    sinceUnix = std::numeric_limits<std::int64_t>::min();
  }
  return UtcInstant(Ticks(sinceUnix));
}

std::int64_t WholeDaysBetween(UtcInstant from, UtcInstant to) {
  // A stored registration date is outside input: the difference of two extreme instants does
  // not fit 64 bits, so whole days and remainders are subtracted apart.
  const std::int64_t a = to.time_since_epoch().count();
  const std::int64_t b = from.time_since_epoch().count();
  std::int64_t days = a / kTicksPerDay - b / kTicksPerDay;
  std::int64_t rest = a % kTicksPerDay - b % kTicksPerDay;  // |rest| < 2 days
  // Days and remainder must agree in sign before they are joined. From day 1 18:00 to day 3 06:00
  // gives 2 days and -12 h, which becomes 1 day and +12 h, so the result is 1. The reverse gives
  // -1: part days are dropped toward zero both ways.
  if (days > 0 && rest < 0) {
    days -= 1;
    rest += kTicksPerDay;
  } else if (days < 0 && rest > 0) {
    days += 1;
    rest -= kTicksPerDay;
  }
  return days + rest / kTicksPerDay;
}

std::string FormatUtc(std::string_view pattern, UtcInstant instant) {
  using namespace std::chrono;
  // Rounds down, not toward zero, so the time of day is never negative: one second before the Unix
  // epoch is 1969-12-31 23:59:59.
  const auto day = floor<days>(instant);
  const year_month_day date{day};
  const hh_mm_ss<Ticks> time{instant - day};
  auto pad = [](long long value, int width) {
    char text[24];
    std::snprintf(text, sizeof text, "%0*lld", width, value);
    return std::string(text);
  };
  std::string out;
  // Fields are matched from the left and by case, and a backslash makes the next character
  // literal: at 14:05, HH\hmm gives 14h05. Other characters, a lone d or a final backslash among
  // them, are copied as they are.
  for (std::size_t i = 0; i < pattern.size();) {
    const std::string_view rest = pattern.substr(i);
    if (rest.starts_with("yyyy")) {
      out += pad(static_cast<int>(date.year()), 4);
      i += 4;
    } else if (rest.starts_with("MM")) {
      out += pad(static_cast<unsigned>(date.month()), 2);
      i += 2;
    } else if (rest.starts_with("dd")) {
      out += pad(static_cast<unsigned>(date.day()), 2);
      i += 2;
    } else if (rest.starts_with("HH")) {
      out += pad(time.hours().count(), 2);
      i += 2;
    } else if (rest.starts_with("mm")) {
      out += pad(time.minutes().count(), 2);
      i += 2;
    } else if (rest.starts_with("ss")) {
      out += pad(time.seconds().count(), 2);
      i += 2;
    } else if (rest[0] == '\\' && rest.size() > 1) {
      out += rest[1];
      i += 2;
    } else {
      out += rest[0];
      i += 1;
    }
  }
  return out;
}

}  // namespace rl::game
