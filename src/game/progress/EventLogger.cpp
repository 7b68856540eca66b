#include "game/progress/EventLogger.h"

#include "platform/core/Engine.h"
#include "platform/services/Services.h"

namespace rl::game {

namespace {
void Line(Engine& engine, std::string_view key, long long value) {
  engine.GetLog().Write("EventLogger." + std::string(key) + "=" + std::to_string(value));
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
  engine.GetLog().Write("EventLogger.level_fail=" + std::to_string(level) +
                        "; reason=" + std::string(reason));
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
  LogDaysAfterRegistration(engine, regDate, NowUtc(engine));
}

void EventLogger::LogDaysAfterRegistration(Engine& engine, UtcInstant regDate, UtcInstant now) {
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
