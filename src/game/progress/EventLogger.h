#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "game/common/FileTime.h"

namespace rl {
class Engine;
}

namespace rl::game {

/// Reports the player's progress: every fact as one "EventLogger." line in the debug log, and
/// level start, completion and failure also as progression events to the analytics service
/// (status, the application's version string, the level number).
class EventLogger {
 public:
  static inline bool AmplitudeEnabled = true;

  /// Analytics targets, as flags.
  enum class Analytics : std::int32_t {
    Flurry = 1,
    Facebook = 4,
    Firebase = 8,
    Brontal = 16,
    GameAnalytics = 32,
    All = 61,
  };

  static void LogLevelStart(Engine& engine, int level);
  static void LogLevelComplete(Engine& engine, int level);
  static void LogLevelFail(Engine& engine, int level, std::string_view reason);
  static void LogLevelRestart(Engine& engine, int level);
  static void LogLastFinishedLevel(Engine& engine, int level);
  static void LogSessionCount(Engine& engine, int sessionCount);
  static void LogGameStarted(Engine& engine, int sessionCount);
  /// `date` is already formatted by the caller.
  static void LogRegistrationDate(Engine& engine, std::string_view date);
  /// Whole days from the registration to now (UTC), truncated toward zero.
  static void LogDaysAfterRegistration(Engine& engine, UtcInstant regDate);
  static void LogDaysAfterRegistration(Engine& engine, UtcInstant regDate, UtcInstant now);
  static void LogMainMenuVisit(Engine& engine);
  /// Sends and writes nothing: a hook kept for the targets' flags.
  static void LogEvent1(std::string_view name, const std::map<std::string, std::string>& parameters,
                        Analytics analytics);
};

}  // namespace rl::game
