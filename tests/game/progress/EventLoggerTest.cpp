/*
 * Checks what EventLogger writes to the engine's log and sends to analytics, and the date and
 * number formatting behind those lines. A LogCapture collects the log lines and a
 * RecordingAnalytics the progression events, and both lists are compared whole, so an extra line
 * or event fails as much as a lacking one. The date tests call the conversion functions directly
 * with fixed instants, so no result depends on the clock.
 */
#include "game/progress/EventLogger.h"

#include <gtest/gtest.h>

#include <tuple>

#include "RecordingServices.h"
#include "game/progress/GameAnalythicsData.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

using game::EventLogger;

TEST(EventLogger, WritesEachLineAndSendsProgressionOnlyForStartCompleteAndFail) {
  TestEngine t;
  RecordingAnalytics& analytics = RecordingAnalytics::Install(*t.engine);
  analytics.Initialize();
  LogCapture log(t.engine->GetLog());
  Engine& e = *t.engine;
  EventLogger::LogLevelStart(e, 7);
  EventLogger::LogLevelComplete(e, 8);
  EventLogger::LogLevelFail(e, 3, "PlayerDie");
  EventLogger::LogLevelRestart(e, 3);
  EventLogger::LogLastFinishedLevel(e, 8);
  EventLogger::LogSessionCount(e, 2);
  EventLogger::LogGameStarted(e, 2);
  EventLogger::LogRegistrationDate(e, "2021-03-05T14:07:09");
  EventLogger::LogMainMenuVisit(e);
  // Leaves neither a log line nor an event, as the two full comparisons below show.
  EventLogger::LogEvent1("ignored", {{"a", "b"}}, EventLogger::Analytics::All);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "EventLogger.level_start=7", "EventLogger.level_complete=8",
                           "EventLogger.level_fail=3; reason=PlayerDie",
                           "EventLogger.level_restart=3", "EventLogger.last_level=8",
                           "EventLogger.session_count=2", "EventLogger.game_start=2",
                           "EventLogger.reg_day=2021-03-05T14:07:09", "EventLogger.main_menu"}));
  const std::string version = Engine::Version();
  using S = ProgressionStatus;
  // Seven of the logged calls leave only a line or nothing here; the three events carry the
  // engine's version and the level, while the fail reason stays in the log.
  EXPECT_EQ(analytics.events,
            (std::vector<RecordingAnalytics::Progression>{
                {S::Start, version, 7}, {S::Complete, version, 8}, {S::Fail, version, 3}}));
}

TEST(EventLogger, DaysAfterRegistrationTruncateTowardZero) {
  using namespace std::chrono;
  // The file time is 2021-01-01 00:00 UTC, as the pattern test below confirms, so now is
  // 2021-02-10.
  const game::UtcInstant now = game::FromFileTime(132539328000000000) + days(40);
  const std::pair<game::Ticks, const char*> cases[] = {
      {hours(48), "2"},   {hours(47) + minutes(59), "1"}, {hours(23), "0"}, {hours(25), "1"},
      {-hours(25), "-1"}, {game::Ticks(0), "0"}};
  // Part days are dropped toward zero: 47 h 59 min gives 1, and a registration 25 h in the future
  // gives -1, where rounding down would give -2.
  for (const auto& [ago, days] : cases) {
    TestEngine t;
    LogCapture log(t.engine->GetLog());
    EventLogger::LogDaysAfterRegistration(*t.engine, now - ago, now);
    EXPECT_EQ(log.lines,
              std::vector<std::string>{std::string("EventLogger.days_after_reg=") + days});
  }
}

TEST(EventLogger, ExtremeRegistrationDatesDoNotOverflow) {
  const auto earliest = game::FromFileTime(INT64_MIN);
  const auto latest = game::FromFileTime(INT64_MAX);
  // The two file times lie 2^64 - 1 ticks apart, more than a signed 64-bit count can hold. A
  // wrapped difference would be -1 tick, which is 0 whole days, so the sign check catches it.
  EXPECT_GT(game::WholeDaysBetween(earliest, latest), 0);
  EXPECT_LT(game::WholeDaysBetween(latest, earliest), 0);
}

TEST(EventLogger, RegistrationDateUsesTheControllersPattern) {
  using namespace std::chrono;
  const game::UtcInstant instant =
      sys_days(year(2021) / March / 5) + hours(14) + minutes(7) + seconds(9);
  // The doubled backslash is a single one in the pattern; it makes the T a plain letter in the
  // output.
  EXPECT_EQ(game::FormatUtc("yyyy-MM-dd\\THH:mm:ss", instant), "2021-03-05T14:07:09");
  EXPECT_EQ(game::ToFileTime(game::FromFileTime(132539328000000000)), 132539328000000000);
  EXPECT_EQ(game::FormatUtc("yyyy-MM-dd\\THH:mm:ss", game::FromFileTime(132539328000000000)),
            "2021-01-01T00:00:00");
}

TEST(GameAnalythicsData, ParametersInOrder) {
  const game::GameAnalythicsData data(4);
  using P = std::pair<std::string, std::string>;
  // A vector of pairs, so the order of the parameters is compared too; the counters of new data
  // start at 0.
  EXPECT_EQ(data.ToAmplitudeParametersDictionary(12.5f), (std::vector<P>{{"level", "4"},
                                                                         {"seconds_played", "12.5"},
                                                                         {"taps", "0"},
                                                                         {"undos", "0"},
                                                                         {"redos", "0"},
                                                                         {"rewarded_ads", "0"}}));
  // Entry 1 is seconds_played; a third comes out with seven significant digits.
  EXPECT_EQ(data.ToAmplitudeParametersDictionary(1.0f / 3.0f)[1].second, "0.3333333");
}

}  // namespace
}  // namespace rl::test
