/*
 * Plays the game controller through whole stretches of play and checks what a player, the log, the
 * analytics and the progress file would show. A test builds its own FlowFixture, usually from a
 * stored record, runs a frame or two so the recorded level is loaded, then taps, raises events on
 * the static bus or calls the button handlers. ExpectTheLevelAsLoaded is the shared yardstick for
 * the first load, a restart and the next level. The bus and the Instance pointers outlive a single
 * test, so each scene has to take its handlers with it; one test counts subscribers to hold that.
 * Log lines are compared whole and in order, so a new log line in the game can fail tests here.
 */
#include "game/flow/GameController.h"

#include <gtest/gtest.h>

#include <regex>

#include "FlowFixture.h"
#include "game/common/FileTime.h"
#include "game/levels/CheckForCameraBlending.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Vibration.h"

namespace rl::test {

// Stands outside the unnamed namespace below because the class it names is declared in rl::test,
// in FlowFixture.h.
RL_DEFINE_BEHAVIOUR(WatchedAccident)

namespace {

using game::GameController;
using game::GameEvent;
using game::PlayerData;
using namespace std::chrono_literals;

// Gives the file time of a moment `ago` before now. The clock is first cut down to whole ticks of
// 100 ns, the unit of a file time, so the subtraction is exact; callers may pass hours or seconds,
// which convert to ticks without loss.
std::int64_t FileTimeAgo(game::Ticks ago) {
  const auto now = std::chrono::time_point_cast<game::Ticks>(std::chrono::system_clock::now());
  return game::ToFileTime(now - ago);
}

float Distance(const Vec3& a, const Vec3& b) {
  return glm::length(a - b);
}

/// Everything a reset puts back, as the player finds it: the level's home screen with its label,
/// the hero at the line's start facing along it, a trigger that has not fired, normal speed; and
/// where the level has its accident, the line hidden and straight, the ball at its start, the
/// person to save back where the level put them (a moment later) and the overview camera.
void ExpectTheLevelAsLoaded(FlowFixture& f, const char* label) {
  EXPECT_FALSE(f.controller->IsLevelStarted());
  EXPECT_FALSE(f.controller->IsLevelPaused());
  EXPECT_FALSE(f.controller->IsLevelCompleted());
  EXPECT_FALSE(f.controller->IsLevelFailed());
  EXPECT_EQ(f.Panels(), FlowFixture::kHomeScreen);
  EXPECT_EQ(f.LevelLabel(), label);
  // The line's ends come from the level itself, so this holds for whichever level is loaded. Both
  // directions compared below have length one, which makes the small tolerance a limit on the
  // angle.
  const Vec3 start = f.Line().point1->GetTransform().Position();
  const Vec3 along = glm::normalize(f.Line().point3->GetTransform().Position() - start);
  EXPECT_LT(Distance(f.hero->GetTransform().Position(), start), 1e-4f);
  EXPECT_LT(Distance(f.hero->GetTransform().Forward(), along), 1e-4f);
  EXPECT_FALSE(f.levels->CurrentAccidentTrigger()->started);
  EXPECT_FALSE(f.joystick->Enabled());
  EXPECT_EQ(f.t.engine->GetTime().TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(f.t.engine->GetTime().FixedDeltaTime(), 0.02f);
  // Fixture level 2 has no accident controller. The helpers used from here on, such as Ball(),
  // dereference it, so they may run only past this check.
  if (f.levels->CurrentAccidentController() == nullptr) return;
  EXPECT_FALSE(f.LineShown());
  EXPECT_LT(Distance(f.Handle(), f.HandleAtRest()), 1e-4f);
  // The position is the one in the fixture level's data, so a change to the ball's start there
  // must be repeated here.
  EXPECT_LT(Distance(f.Ball().GetTransform().Position(), Vec3(2, 1, -8)), 1e-4f)
      << "on its start marker at its own height";
  // Up to here everything was read in the state the reset left, without a frame in between. This
  // call runs one, because the brain picks its camera during a frame.
  EXPECT_EQ(f.LiveCameraAfterAFrame(), "CameraAccidentMain");
  // The person is put back with a short delay, so the position is read only after 0.2 s of game
  // time. The panels are then read a second time, to show that nothing in those frames disturbed
  // the home screen.
  f.Wait(0.2f);
  EXPECT_LT(Distance(f.Ally().GetTransform().Position(), Vec3(40, 0, 40)), 1e-4f);
  EXPECT_EQ(f.Panels(), FlowFixture::kHomeScreen);
}

// With no file to find, the controller makes a record, saves it and only then reports the
// registration. All of this has happened by the time the fixture is built, so no frame is run.
TEST(GameController, AFreshInstallCreatesSavesAndLogsTheRegistration) {
  FlowFixture f;
  ASSERT_TRUE(GameController::PlayerData);
  const PlayerData record = *GameController::PlayerData;
  EXPECT_EQ(record.sessionCount, 1);
  EXPECT_EQ(record.currentLevel, 1);
  // File time counts 10,000,000 ticks a second, so five seconds are 50,000,000. The record was
  // stamped before this line reads the clock, which makes the difference zero or negative, hence
  // the absolute value.
  EXPECT_LE(std::abs(record.regDate - FileTimeAgo(0s)), 50'000'000) << "within five seconds of now";
  EXPECT_EQ(f.Stored(), record);
  // Built from the stored stamp and not from the clock, so a second that ticks over during the
  // test cannot make the two lines differ.
  const std::string regDay =
      "EventLogger.reg_day=" +
      game::FormatUtc("yyyy-MM-dd\\THH:mm:ss", game::FromFileTime(record.regDate));
  // The expected line itself comes from FormatUtc, so comparing it with the log would not notice a
  // wrong format. The pattern fixes the form independently of that function.
  EXPECT_TRUE(std::regex_match(
      regDay, std::regex(R"(EventLogger\.reg_day=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")));
  EXPECT_EQ(f.log->lines, (std::vector<std::string>{"No game saved!", "Game Saved", regDay,
                                                    "EventLogger.days_after_reg=0"}));
}

// The record's fields are registration date, session count and level. A date of 0 counts as not
// registered: only the date is filled in, and the session count stays 4 because a start does not
// count as a session here.
TEST(GameController, ARecordWithoutRegistrationGetsOneAndKeepsItsCounts) {
  FlowFixture f(PlayerData{0, 4, 9});
  const PlayerData record = *GameController::PlayerData;
  EXPECT_LE(std::abs(record.regDate - FileTimeAgo(0s)), 50'000'000);
  EXPECT_EQ(record.sessionCount, 4);
  EXPECT_EQ(record.currentLevel, 9);
  EXPECT_EQ(f.Stored(), record);
  EXPECT_EQ(f.log->CountPrefix("EventLogger.reg_day="), 1u);
  EXPECT_EQ(f.log->Count("EventLogger.days_after_reg=0"), 1u);
}

TEST(GameController, ARegisteredPlayerIsToldOnlyTheDaysSinceRegistration) {
  // 49 hours are two whole days and one hour, which is logged as 2. The log is compared whole, so
  // this also shows that a registered player's start neither saves nor repeats the registration
  // day.
  FlowFixture f(PlayerData{FileTimeAgo(49h), 2, 3});
  EXPECT_EQ(f.log->lines,
            (std::vector<std::string>{"Game Loaded", "EventLogger.days_after_reg=2"}));
}

// The level cameras start level with each other: the overview is live only when the cameras are
// found before the accident's reset picks its view.
TEST(GameController, TheFirstFrameLoadsTheRecordedLevelAndShowsItAsLoaded) {
  // The hour-old date makes the player a registered one, which keeps the registration steps out of
  // the test; the last number, 3, is the level to load. Most tests below start from such a record.
  FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 3});
  f.Frames(1);
  ASSERT_NE(f.levels->CurrentLevelInstance(), nullptr);
  EXPECT_EQ(f.levels->CurrentLevelInstance()->Name(), "AccidentLevel3");
  EXPECT_EQ(f.levels->CurrentLevel(), 3);
  ExpectTheLevelAsLoaded(f, "LEVEL 3");
}

TEST(GameController, ATapStartsTheLevelAndLaterReportsDoNothing) {
  FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 3});
  f.Frames(2);
  f.Line().ActivateLine();  // as a blend onto an end camera would have left them
  f.joystick->SetEnabled(true);
  // Drops the lines from the start, so the comparison below holds just what the press causes.
  f.log->lines.clear();

  // Only the press is sent, not a whole tap, which shows that the level starts on the first report
  // without waiting for the finger to lift.
  f.Push(InputEvent::Type::PointerDown, Vec2(200, 300));
  f.Frames(1);
  EXPECT_TRUE(f.controller->IsLevelStarted());
  EXPECT_EQ(f.Panels(), "") << "the home screen goes";
  EXPECT_FALSE(f.LineShown());
  EXPECT_FALSE(f.joystick->Enabled());
  EXPECT_EQ(f.log->lines, std::vector<std::string>{"EventLogger.level_start=3"});
  ASSERT_EQ(f.analytics->events.size(), 1u);
  EXPECT_EQ(f.analytics->events[0],
            (RecordingAnalytics::Progression{ProgressionStatus::Start, Engine::Version(), 3}));
  const Vec3 from = f.Ball().GetTransform().Position();
  f.Wait(1.0f);
  EXPECT_GT(Distance(f.Ball().GetTransform().Position(), from), 0.2f)
      << "the accident is under way";

  // Dragging on and lifting the finger are reports too; the level is already started.
  for (int x = 220; x <= 300; x += 20) {
    f.Push(InputEvent::Type::PointerMove, Vec2(x, 300));
    f.Frames(1);
  }
  f.Push(InputEvent::Type::PointerUp, Vec2(300, 300));
  f.Tap();
  // Counts by prefix, so a second start would be noticed whatever level number it carried.
  EXPECT_EQ(f.log->CountPrefix("EventLogger.level_start="), 1u);
  EXPECT_EQ(f.analytics->events.size(), 1u);
}

// The order the design fixes for a win: the advanced level is in the file before the accident's
// final move begins, and the panel comes a second later, over the finished move.
TEST(GameController, TwoCompletionsAdvanceAndSaveOnceBeforeTheAccidentEndsAndThePanelShows) {
  FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 3});
  f.Frames(2);
  f.Tap();
  f.Accident().AccidentNear();  // the ball on its way in slow motion, as a win finds it
  f.Wait(0.1f);
  std::optional<PlayerData> storedAtTheFinalMove;
  int finalMoves = 0;
  // The hook runs before the base class begins the final move, so it reads the file as it stands
  // at that moment. If the save came after the accident's end, it would still find level 3 here.
  f.Accident().onFinished = [&] {
    storedAtTheFinalMove = f.Stored();
    ++finalMoves;
  };
  f.log->lines.clear();

  // Raised twice because a win may be reported more than once. If the second were acted on, the
  // level would go from 3 to 5 and the final move would be counted twice.
  GameController::OnGameEvent.Raise(GameEvent::LevelCompleted);
  GameController::OnGameEvent.Raise(GameEvent::LevelCompleted);
  f.time->SetTimescale(1.0f);  // as the ally manager does after its raise

  EXPECT_TRUE(f.controller->IsLevelCompleted());
  EXPECT_EQ(f.levels->CurrentLevel(), 4);
  EXPECT_EQ(GameController::PlayerData->currentLevel, 4);
  EXPECT_EQ(finalMoves, 1);
  ASSERT_TRUE(storedAtTheFinalMove);
  EXPECT_EQ(storedAtTheFinalMove->currentLevel, 4);
  // The save comes first and the reports follow the advance, so both the log and the analytics
  // name level 4, although level 3 was the one just won.
  EXPECT_EQ(f.log->lines, (std::vector<std::string>{"Game Saved", "EventLogger.last_level=4",
                                                    "EventLogger.level_complete=4"}));
  EXPECT_EQ(f.analytics->events.back(),
            (RecordingAnalytics::Progression{ProgressionStatus::Complete, Engine::Version(), 4}));
  EXPECT_EQ(f.Panels(), "") << "every menu hides at once";

  // The two waits bracket the one-second delay: nothing at 0.9 s, the panel by 1.1 s. Wait counts
  // game time, so the time scale set above does not shift these moments.
  f.Wait(0.9f);
  EXPECT_EQ(f.Panels(), "") << "the panel waits a second";
  f.Wait(0.2f);
  EXPECT_EQ(f.Panels(), "EndLevelPanel");
  EXPECT_EQ(f.Stored()->currentLevel, 4);
  // Only x and z are compared with the target in the fixture's data; the ball's height is left
  // out.
  const Vec3 ball = f.Ball().GetTransform().Position();
  EXPECT_LT(glm::length(Vec2(ball.x, ball.z) - Vec2(-6, -2)), 0.05f)
      << "the final move has taken the ball to its target";

  // The restart button replays the same template with the advanced number.
  f.controller->RestartButtonMenu();
  EXPECT_EQ(f.levels->CurrentLevelInstance()->Name(), "AccidentLevel3");
  EXPECT_EQ(f.log->lines.back(), "EventLogger.level_restart=4");
  ExpectTheLevelAsLoaded(f, "LEVEL 4");
}

// One crash can report several deaths, and only the first may count. The level number stays at 3,
// since only a win advances it.
TEST(GameController, TwoDeathsShowOnePanelLogOneFailureAndRestoreNormalSpeed) {
  FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 3});
  f.Frames(2);
  f.Tap();
  // Slow motion makes the restoring visible: at a scale of 0.25 the fixed step is 0.005 s, and
  // after the failure both must be back at 1 and 0.02 s.
  f.time->SetTimescale(0.25f);
  f.log->lines.clear();

  GameController::OnGameEvent.Raise(GameEvent::PlayerDie);  // an ally
  GameController::OnGameEvent.Raise(GameEvent::PlayerDie);  // then the hero
  EXPECT_EQ(f.Panels(), "RestartPanel");
  EXPECT_EQ(f.log->lines, std::vector<std::string>{"EventLogger.level_fail=3; reason=PlayerDie"});
  EXPECT_EQ(f.analytics->events.back(),
            (RecordingAnalytics::Progression{ProgressionStatus::Fail, Engine::Version(), 3}));
  EXPECT_EQ(f.t.engine->GetTime().TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(f.t.engine->GetTime().FixedDeltaTime(), 0.02f);
  EXPECT_TRUE(f.controller->IsLevelPaused());

  f.controller->RestartButtonMenu();
  EXPECT_EQ(f.levels->CurrentLevel(), 3);
  EXPECT_EQ(f.log->lines,
            (std::vector<std::string>{"EventLogger.level_fail=3; reason=PlayerDie",
                                      "RestartButtonMenu", "EventLogger.level_restart=3"}));
  ExpectTheLevelAsLoaded(f, "LEVEL 3");
}

// A restart from the middle of a level, however far it went, gives back the level as loaded.
TEST(GameController, ARestartFromAnyMomentGivesBackTheLevelAsLoaded) {
  // `reach` takes a freshly loaded level to the moment to restart from, and `moment` names the
  // case in a failure's trace.
  struct Case {
    const char* moment;
    std::function<void(FlowFixture&)> reach;
  };
  const Case cases[] = {
      {"stage 1, the hero and the person moved",
       [](FlowFixture& f) {
         f.Tap();
         f.Wait(0.5f);
         f.hero->GetTransform().SetPosition(Vec3(1, 0, 7));
         f.hero->GetTransform().SetRotation(glm::angleAxis(1.0f, Vec3(0, 1, 0)));
         f.Ally().GetTransform().SetPosition(Vec3(1, 0, 8));
       }},
      {"stage 2 in slow motion, the line shown and bent",
       [](FlowFixture& f) {
         f.Tap();
         // The trigger and the slow motion are set by hand instead of waiting for the ball to
         // arrive, so the case does not depend on the accident's timing.
         f.levels->CurrentAccidentTrigger()->started = true;
         f.Accident().AccidentNear();
         f.Line().ActivateLine();
         f.Line().point2->GetTransform().SetPosition(f.HandleAtRest() + Vec3(2, 0, 0));
         f.Wait(0.5f);
       }},
      {"failed",
       [](FlowFixture& f) {
         f.Tap();
         GameController::OnGameEvent.Raise(GameEvent::PlayerDie);
       }},
      {"paused in the settings",
       [](FlowFixture& f) {
         f.Tap();
         f.controller->SettingButtonMenu();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    // A new fixture for each case, so nothing one case moved or paused can reach the next. It is
    // gone before the next is built, which matters because the controller is reached through a
    // static Instance.
    FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 3});
    f.Frames(2);
    c.reach(f);
    f.controller->RestartButtonMenu();
    ExpectTheLevelAsLoaded(f, "LEVEL 3");
    // A flag left over from the failed or paused cases would swallow this tap, so it proves more
    // than the look of the level does.
    f.Tap();
    EXPECT_TRUE(f.controller->IsLevelStarted()) << "and the restart can be played";
  }
}

TEST(GameController, TheFirstTapTheWinAndTheFailureAreHeardAndTheWinAndTheCrashAreFelt) {
  FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 3});
  auto& audio = f.t.engine->GetSystem<AudioSystem>(*f.t.engine, AudioOutput::Loopback);
  std::vector<int> buzzes;
  // Replaces the motor with a recorder, so each buzz is kept as its length in milliseconds, in
  // order.
  f.t.engine->GetSystem<Vibration>().SetMotor([&](int ms) { buzzes.push_back(ms); });
  f.Frames(2);
  f.Tap();
  EXPECT_EQ(audio.Playing("Tap"), 1);
  f.Tap();
  EXPECT_EQ(audio.Playing("Tap"), 1) << "only the first report of a level";

  GameController::OnGameEvent.Raise(GameEvent::LevelCompleted);
  GameController::OnGameEvent.Raise(GameEvent::LevelCompleted);
  EXPECT_EQ(audio.Playing("Win"), 1);
  // The event was raised twice but felt once. The length is compared with the controller's own
  // field, so tuning the vibration does not break the test.
  EXPECT_EQ(buzzes, std::vector<int>{f.controller->winVibration});

  // The restart and the tap begin a new attempt, so that the death below meets a level in play and
  // not one already won.
  f.controller->RestartButtonMenu();
  f.Tap();
  GameController::OnGameEvent.Raise(GameEvent::PlayerDie);
  GameController::OnGameEvent.Raise(GameEvent::PlayerDie);
  EXPECT_EQ(audio.Playing("Fail"), 1);
  // The list is never cleared: the win's buzz is still first and the crash adds just one, despite
  // two deaths.
  EXPECT_EQ(buzzes, (std::vector<int>{f.controller->winVibration, f.controller->crashVibration}));

  // Switched off, the phone keeps still.
  f.t.engine->GetSystem<Vibration>().SetEnabled(false);
  f.controller->RestartButtonMenu();
  f.Tap();
  GameController::OnGameEvent.Raise(GameEvent::PlayerDie);
  EXPECT_EQ(buzzes.size(), 2u);
}

// The outcome of one start of a level: no completion before the start, a death fails the level
// even behind the settings panel, and once failed nothing but a restart changes it; the play
// button only closes the panel.
TEST(GameController, AFailedLevelStaysFailedUntilARestartAndNothingCompletesBeforeTheStart) {
  FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 3});
  f.Frames(2);
  // Raised before any tap, so it must be ignored; otherwise the level would advance without having
  // been played.
  GameController::OnGameEvent.Raise(GameEvent::LevelCompleted);
  EXPECT_FALSE(f.controller->IsLevelCompleted()) << "not started";
  f.Tap();
  f.controller->SettingButtonMenu();
  f.log->lines.clear();

  GameController::OnGameEvent.Raise(GameEvent::PlayerDie);
  EXPECT_EQ(f.Panels(), "RestartPanel") << "over the settings";
  EXPECT_EQ(f.log->lines, std::vector<std::string>{"EventLogger.level_fail=3; reason=PlayerDie"});
  // Closing the panel is the likeliest way for a failure to be forgotten, so the completion is
  // tried right after it. Neither the level in memory nor the one in the file may move from 3.
  f.controller->PlayButtonMenu();
  GameController::OnGameEvent.Raise(GameEvent::LevelCompleted);
  EXPECT_FALSE(f.controller->IsLevelCompleted());
  EXPECT_EQ(f.levels->CurrentLevel(), 3);
  EXPECT_EQ(f.Stored()->currentLevel, 3);

  f.controller->RestartButtonMenu();
  f.Tap();
  GameController::OnGameEvent.Raise(GameEvent::LevelCompleted);
  EXPECT_TRUE(f.controller->IsLevelCompleted());
  EXPECT_EQ(f.Stored()->currentLevel, 4);
  // The log was last cleared before the death, so this count covers both the refused completion
  // and the accepted one.
  EXPECT_EQ(f.log->CountPrefix("EventLogger.level_complete="), 1u);
}

// The stored count is 4 and two pauses with their resumes make it 6. Going into the pause logs
// nothing; each resume saves first and then reports, so the reported number is already in the
// file.
TEST(GameController, EachResumeCountsASessionAndSavesIt) {
  FlowFixture f(PlayerData{FileTimeAgo(1h), 4, 2});
  f.Frames(1);
  f.log->lines.clear();
  for (int i = 0; i < 2; ++i) {
    f.t.engine->SetApplicationPaused(true);
    f.t.engine->SetApplicationPaused(false);
  }
  EXPECT_EQ(GameController::PlayerData->sessionCount, 6);
  EXPECT_EQ(f.Stored()->sessionCount, 6);
  EXPECT_EQ(f.log->lines,
            (std::vector<std::string>{"Game Saved", "EventLogger.session_count=5",
                                      "EventLogger.game_start=5", "Game Saved",
                                      "EventLogger.session_count=6", "EventLogger.game_start=6"}));
}

// A blend hides the line and holds input; its end re-centres the handle, lets swipes in again,
// and on an end camera (no "Main" in its name, case-sensitive) shows the line and frees the
// joystick; while a level plays on, the swipe prompt comes back.
TEST(GameController, ABlendEndingOnAnEndPointCameraShowsTheLineAndFreesTheJoystick) {
  FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 1});
  // With priority 50 this camera outranks the level's own and stays live throughout. The
  // controller goes by the live camera's name, so renaming this one object stands for blending to
  // different cameras.
  SceneObject& live = f.t.CurrentScene().CreateObject("Watching");
  live.AddComponent<VirtualCamera>().priority = 50;
  f.Frames(2);
  // Every case below rests on this camera being the live one, so the test stops here if it is not.
  ASSERT_EQ(f.brain->ActiveVirtualCamera(), live.GetComponent<VirtualCamera>());

  // The cases share one fixture, and a level only moves forward through these moments, so the
  // table must keep them in this order: a Ready case placed after a Playing one would find the
  // level already started.
  enum class Moment { Ready, Playing, Won };
  struct Case {
    const char* camera;
    Moment moment;
    bool lineAndJoystick;
    const char* panels;
  };
  const Case cases[] = {
      {"CameraAccidentMain", Moment::Ready, false, ""},
      {"CameraAccidentPoint1", Moment::Ready, true, ""},
      {"cameraaccidentmain", Moment::Ready, true, ""},
      {"CameraAccidentPoint3", Moment::Playing, true, "SwipeHelpPanel"},
      {"CameraAccidentMain", Moment::Playing, false, "SwipeHelpPanel"},
      {"CameraAccidentPoint3", Moment::Won, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camera);
    // Taps once, at the first case that needs a level in play; later cases find it started.
    if (c.moment != Moment::Ready && !f.controller->IsLevelStarted()) f.Tap();
    if (c.moment == Moment::Won && !f.controller->IsLevelCompleted()) {
      GameController::OnGameEvent.Raise(GameEvent::LevelCompleted);
    }
    // Clears the screen, so the panels checked at the end are those the end of the blend brought
    // back. No frame follows the win in this loop, so the win panel, due a second later, does not
    // appear.
    game::UIManager::Instance->HideAllMenus();
    live.SetName(c.camera);
    // Shows the line first, so that its hiding at the start of the blend can be seen. The blend
    // events are raised directly and no real blend runs.
    f.Line().ActivateLine();
    game::CheckForCameraBlending::onCameraBlendStarted.Raise();
    EXPECT_FALSE(f.LineShown());
    EXPECT_FALSE(f.joystick->Enabled());
    EXPECT_FALSE(f.swipe->Enabled());

    // Moved two units aside, because a handle already at rest would not show whether the end of
    // the blend re-centres it.
    f.Line().point2->GetTransform().SetPosition(f.HandleAtRest() + Vec3(2, 0, 0));
    game::CheckForCameraBlending::onCameraBlendFinished.Raise(f.brain);
    EXPECT_LT(Distance(f.Handle(), f.HandleAtRest()), 1e-4f) << "the handle back at rest";
    EXPECT_TRUE(f.swipe->Enabled());
    EXPECT_EQ(f.LineShown(), c.lineAndJoystick);
    EXPECT_EQ(f.joystick->Enabled(), c.lineAndJoystick);
    EXPECT_EQ(f.Panels(), c.panels);
  }
}

// The level has not been started here, so the settings also hold a level that is still on its home
// screen. Closing them leaves the screen empty: the play button does not bring the home screen
// back.
TEST(GameController, TheSettingsAndPlayButtonsHoldAndReleaseTheLevel) {
  FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 1});
  f.Frames(2);
  f.log->lines.clear();
  f.controller->SettingButtonMenu();
  EXPECT_TRUE(f.controller->IsLevelPaused());
  EXPECT_EQ(f.Panels(), "SettingsPanel");
  f.controller->PlayButtonMenu();
  EXPECT_FALSE(f.controller->IsLevelPaused());
  EXPECT_EQ(f.Panels(), "");
  EXPECT_EQ(f.log->lines, (std::vector<std::string>{"SettingButtonMenu", "PlayButtonMenu"}));
}

TEST(GameController, TheNextLevelButtonLoadsTheAdvancedLevelAndResetsIt) {
  FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 1});
  f.Frames(2);
  // Without this tap the completion below would be ignored and there would be no next level to
  // load.
  f.Tap();
  GameController::OnGameEvent.Raise(GameEvent::LevelCompleted);
  ASSERT_EQ(f.levels->CurrentLevel(), 2);
  // A weak reference: it turns false once the object is destroyed, which is what the check after
  // the next frame reads.
  Ref<SceneObject> previous = f.levels->CurrentLevelInstance();
  f.controller->LoadNextLevelMenuButton();
  EXPECT_EQ(f.levels->CurrentLevelInstance()->Name(), "AccidentLevel2");
  // Level 2 has no registered accident (its split accident is never registered) and no ally
  // manager: those steps are skipped, the rest go on.
  ExpectTheLevelAsLoaded(f, "LEVEL 2");
  // In a level without an accident the check above returns before it runs a frame, so the old
  // level is still waiting to be destroyed and needs this one.
  f.Frames(1);
  EXPECT_FALSE(previous) << "the level before is gone at the frame's end";
  f.Tap();
  EXPECT_TRUE(f.controller->IsLevelStarted());
  EXPECT_EQ(f.log->lines.back(), "EventLogger.level_start=2");
}

TEST(GameController, AReplacedSceneLeavesNoHandlerBehind) {
  // The buses are static and may already have subscribers, so the counts are compared with these
  // values and not with zero.
  const std::size_t busBefore = GameController::OnGameEvent.SubscriberCount();
  const std::size_t swipesBefore = game::SwipeManager::OnSwipe.SubscriberCount();
  const std::size_t blendsBefore =
      game::CheckForCameraBlending::onCameraBlendFinished.SubscriberCount();
  {
    FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 1});
    f.Frames(2);
    EXPECT_EQ(GameController::OnGameEvent.SubscriberCount(), busBefore + 1);
    // Replaces the scene while the fixture lives on. The fixture's plain pointers, such as its
    // controller, belong to the old scene and must not be used after this line.
    f.t.NewScene("Next");
    EXPECT_EQ(GameController::Instance, nullptr);
    EXPECT_EQ(game::LevelManager::Instance, nullptr);
    EXPECT_EQ(game::TimeControl::Instance, nullptr);
  }
  EXPECT_EQ(GameController::OnGameEvent.SubscriberCount(), busBefore);
  EXPECT_EQ(game::SwipeManager::OnSwipe.SubscriberCount(), swipesBefore);
  EXPECT_EQ(game::CheckForCameraBlending::onCameraBlendFinished.SubscriberCount(), blendsBefore);
  // Raising after the scene is gone reaches no freed controller (the sanitizers would say).
  GameController::OnGameEvent.Raise(GameEvent::PlayerDie);
  game::CheckForCameraBlending::onCameraBlendStarted.Raise();
}

// A raise reaches every subscriber on the raiser's call, in subscription order; the events that
// nobody handles leave a started level, the screen and the log as they were.
TEST(GameController, ARaiseReachesEachSubscriberAtOnceAndUnhandledEventsChangeNothing) {
  FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 3});
  f.Frames(2);
  f.Tap();
  ASSERT_TRUE(f.controller->IsLevelStarted());
  const std::string panels = f.Panels();
  f.log->lines.clear();
  std::vector<std::string> heard;
  // The handlers write to a local list while the bus is static, so both must be unsubscribed
  // before the test ends. Each raise adds two entries, and the full list compared below also fixes
  // the order: first before second, event by event.
  const SubscriptionId first = GameController::OnGameEvent.Subscribe(
      [&](GameEvent e) { heard.push_back(std::string("first ") + game::ToString(e)); });
  const SubscriptionId second = GameController::OnGameEvent.Subscribe(
      [&](GameEvent e) { heard.push_back(std::string("second ") + game::ToString(e)); });
  for (GameEvent e :
       {GameEvent::InitPlayer, GameEvent::LevelStarted, GameEvent::PlayerPassFinishLine}) {
    GameController::OnGameEvent.Raise(e);
    EXPECT_EQ(heard.size() % 2, 0u) << "both heard it before the raise returned";
  }
  GameController::OnGameEvent.Unsubscribe(first);
  GameController::OnGameEvent.Unsubscribe(second);
  EXPECT_EQ(heard,
            (std::vector<std::string>{"first InitPlayer", "second InitPlayer", "first LevelStarted",
                                      "second LevelStarted", "first PlayerPassFinishLine",
                                      "second PlayerPassFinishLine"}));
  EXPECT_TRUE(f.controller->IsLevelStarted());
  EXPECT_FALSE(f.controller->IsLevelPaused());
  EXPECT_FALSE(f.controller->IsLevelCompleted());
  EXPECT_FALSE(f.controller->IsLevelFailed());
  EXPECT_EQ(f.Panels(), panels);
  EXPECT_EQ(f.t.engine->GetTime().TimeScale(), 1.0f);
  EXPECT_TRUE(f.log->lines.empty());
}

// Needs only an engine and the component, not the game scene. The step is 0.02 s times the scale,
// so 0.25 gives 0.005 s; this keeps the number of fixed steps per real second the same in slow
// motion.
TEST(TimeControl, TheFixedStepFollowsTheTimeScale) {
  TestEngine t;
  auto& control = t.NewScene().CreateObject("Time").AddComponent<game::TimeControl>();
  // Checked before any frame has run: the instance is available as soon as the component is added.
  EXPECT_EQ(game::TimeControl::Instance, &control);
  const std::pair<float, float> cases[] = {{0.5f, 0.01f}, {1.0f, 0.02f}, {0.25f, 0.005f}};
  for (const auto& [scale, step] : cases) {
    control.SetTimescale(scale);
    EXPECT_EQ(t.engine->GetTime().TimeScale(), scale);
    EXPECT_FLOAT_EQ(t.engine->GetTime().FixedDeltaTime(), step);
  }
}

}  // namespace
}  // namespace rl::test
