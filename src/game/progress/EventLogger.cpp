/*
 * Reports game progress as short text lines in the engine log. Level starts, completions and
 * failures go to the analytics service as well, while restarts, session counts, registration data
 * and menu visits are only logged. Number reports pass through Line, which formats the value and
 * hands the pieces to Write to be joined. The class keeps no state, so the calls can come in any
 * order.
 */
#include "game/progress/EventLogger.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <initializer_list>
#include <string>

#include "platform/core/Engine.h"
#include "platform/services/Services.h"

namespace rl::game {

namespace {
/// Writes the pieces as one log line, joined on the stack when they fit: reporting a level's
/// end allocates nothing.
void Write(Engine& engine, std::initializer_list<std::string_view> pieces) {
  // Left uninitialized on purpose: only the first length characters are filled, and only those are
  // passed on.
  std::array<char, 256> text;
  std::size_t length = 0;
  for (std::string_view piece : pieces) length += piece.size();
  // A line of exactly 256 characters still fits, since no terminating zero is stored. Longer ones,
  // for example with a long failure reason, are built on the heap instead of being cut.
  if (length > text.size()) {
    std::string line;
    line.reserve(length);
    for (std::string_view piece : pieces) line += piece;
    engine.GetLog().Write(line);
    return;
  }
  char* end = text.data();
  for (std::string_view piece : pieces) end = std::copy(piece.begin(), piece.end(), end);
  engine.GetLog().Write(std::string_view(text.data(), length));
}
/// Decimal digits of `value`, in `digits`.
std::string_view Digits(std::array<char, 24>& digits, long long value) {
  // The conversion cannot run out of room: the longest 64-bit value takes 20 characters with its
  // sign, and the array holds 24.
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  // The view points into the caller's array, so that array must outlive every use of the result.
  return std::string_view(digits.data(), static_cast<std::size_t>(result.ptr - digits.data()));
}
void Line(Engine& engine, std::string_view key, long long value) {
  std::array<char, 24> digits;
  // Key level_start with value 7 gives "EventLogger.level_start=7".
  Write(engine, {"EventLogger.", key, "=", Digits(digits, value)});
}
void Progression(Engine& engine, ProgressionStatus status, int level) {
  Services::Of(engine).Analytics().ProgressionEvent(status, Engine::Version(), level);
}
}  // namespace

void EventLogger::LogLevelStart(Engine& engine, int level) {
  Line(engine, "level_start", level);
  Progression(engine, ProgressionStatus::Start, level);
}

void EventLogger::LogLevelComplete(Engine& engine, int level) {
  Line(engine, "level_complete", level);
  Progression(engine, ProgressionStatus::Complete, level);
}

void EventLogger::LogLevelFail(Engine& engine, int level, std::string_view reason) {
  std::array<char, 24> digits;
  // Written directly because Line has no place for a second field: level 3 with the reason "fell"
  // gives "EventLogger.level_fail=3; reason=fell". The reason appears only in the log; the
  // analytics event carries just the status, version and level.
  Write(engine, {"EventLogger.level_fail=", Digits(digits, level), "; reason=", reason});
  Progression(engine, ProgressionStatus::Fail, level);
}

void EventLogger::LogLevelRestart(Engine& engine, int level) {
  Line(engine, "level_restart", level);
}

void EventLogger::LogLastFinishedLevel(Engine& engine, int level) {
  Line(engine, "last_level", level);
}

void EventLogger::LogSessionCount(Engine& engine, int sessionCount) {
  Line(engine, "session_count", sessionCount);
}

void EventLogger::LogGameStarted(Engine& engine, int sessionCount) {
  Line(engine, "game_start", sessionCount);
}

void EventLogger::LogRegistrationDate(Engine& engine, std::string_view date) {
  engine.GetLog().Write("EventLogger.reg_day=" + std::string(date));
}

void EventLogger::LogDaysAfterRegistration(Engine& engine, UtcInstant regDate) {
  // Reads the clock here and leaves the counting to the other overload, which works for any given
  // moment.
  LogDaysAfterRegistration(engine, regDate, NowUtc(engine));
}

void EventLogger::LogDaysAfterRegistration(Engine& engine, UtcInstant regDate, UtcInstant now) {
  // Only whole days are reported, so a part of a day does not show in the value.
  Line(engine, "days_after_reg", WholeDaysBetween(regDate, now));
}

void EventLogger::LogMainMenuVisit(Engine& engine) {
  engine.GetLog().Write("EventLogger.main_menu");
}

void EventLogger::LogEvent1(std::string_view /*name*/,
                            const std::map<std::string, std::string>& /*parameters*/,
                            Analytics analytics) {
  const bool toFacebook =
      (static_cast<std::int32_t>(analytics) & static_cast<std::int32_t>(Analytics::Facebook)) != 0;
  (void)toFacebook;  // no target takes these events yet
}

}  // namespace rl::game
