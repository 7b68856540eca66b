#include "game/flow/GameController.h"

#include <gtest/gtest.h>

#include <regex>

#include "FlowFixture.h"
#include "game/common/FileTime.h"
#include "game/levels/CheckForCameraBlending.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Vibration.h"

namespace rl::test {
namespace {

using game::GameController;
using game::GameEvent;
using game::PlayerData;
using namespace std::chrono_literals;

std::int64_t FileTimeAgo(game::Ticks ago) {
  const auto now = std::chrono::time_point_cast<game::Ticks>(std::chrono::system_clock::now());
  return game::ToFileTime(now - ago);
}

TEST(GameController, AFreshInstallCreatesSavesAndLogsTheRegistration) {
  FlowFixture f;
  ASSERT_TRUE(GameController::PlayerData);
  const PlayerData record = *GameController::PlayerData;
  EXPECT_EQ(record.sessionCount, 1);
  EXPECT_EQ(record.currentLevel, 1);
  EXPECT_LE(std::abs(record.regDate - FileTimeAgo(0s)), 50'000'000) << "within five seconds of now";
  EXPECT_EQ(f.Stored(), record);
  const std::string regDay =
      "EventLogger.reg_day=" +
      game::FormatUtc("yyyy-MM-dd\\THH:mm:ss", game::FromFileTime(record.regDate));
  EXPECT_TRUE(std::regex_match(
      regDay, std::regex(R"(EventLogger\.reg_day=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")));
  EXPECT_EQ(f.log->lines, (std::vector<std::string>{"No game saved!", "Game Saved", regDay,
                                                    "EventLogger.days_after_reg=0"}));
}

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
  FlowFixture f(PlayerData{FileTimeAgo(49h), 2, 3});
  EXPECT_EQ(f.log->lines,
            (std::vector<std::string>{"Game Loaded", "EventLogger.days_after_reg=2"}));
}

TEST(GameController, TheFirstFrameLoadsTheRecordedLevelAndResetsItInOrder) {
  FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 3});
  f.Frames(1);
  ASSERT_NE(f.levels->CurrentLevelInstance(), nullptr);
  EXPECT_EQ(f.levels->CurrentLevelInstance()->Name(), "AccidentLevel3");
  EXPECT_EQ(f.levels->CurrentLevel(), 3);
  // The accident's own reset steps (line, camera view) belong to the accident.
  const std::vector<std::string> reset = {"Player.ResetToDefault",   "Cameras.InitCameras",
                                          "Trigger.ResetToDefault",  "Allies.ResetToDefault",
                                          "Accident.ResetPositions", "Ui.HideAllMenus",
                                          "Ui.ShowHomeScreen",       "Ui.UpdateCurrentLevelText"};
  std::vector<std::string> seen = FlowFixture::Entries(0, {"Path."});
  // The menus' own first frame may update the label before the level exists.
  if (!seen.empty() && seen.front() == "Ui.UpdateCurrentLevelText") seen.erase(seen.begin());
  EXPECT_EQ(seen, reset);
  EXPECT_FALSE(f.controller->IsLevelStarted());
  EXPECT_FALSE(f.controller->IsLevelPaused());
  EXPECT_FALSE(f.controller->IsLevelCompleted());
  EXPECT_FALSE(f.joystick->Enabled());
  // The hero stands at the line's first point (the origin) facing its last (10 units along z).
  EXPECT_LT(glm::length(f.hero->GetTransform().Position()), 1e-5f);
  EXPECT_LT(glm::length(f.hero->GetTransform().Forward() - Vec3(0, 0, 1)), 1e-5f);
}

TEST(GameController, ATapStartsTheLevelAndLaterReportsDoNothing) {
  FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 3});
  f.Frames(2);
  const std::size_t mark = Journal().size();
  f.log->lines.clear();

  f.Push(InputEvent::Type::PointerDown, Vec2(200, 300));
  f.Frames(1);
  EXPECT_TRUE(f.controller->IsLevelStarted());
  EXPECT_EQ(FlowFixture::Entries(mark),
            (std::vector<std::string>{"Ui.HideAllMenus", "Path.DeactivateLine", "Ui.HideAllMenus",
                                      "Accident.StartAccident"}));
  EXPECT_EQ(f.log->lines, std::vector<std::string>{"EventLogger.level_start=3"});
  ASSERT_EQ(f.analytics->events.size(), 1u);
  EXPECT_EQ(f.analytics->events[0],
            (RecordingAnalytics::Progression{ProgressionStatus::Start, Engine::Version(), 3}));

  // Dragging on and lifting the finger are reports too; the level is already started.
  for (int x = 220; x <= 300; x += 20) {
    f.Push(InputEvent::Type::PointerMove, Vec2(x, 300));
    f.Frames(1);
  }
  f.Push(InputEvent::Type::PointerUp, Vec2(300, 300));
  f.Tap();
  EXPECT_EQ(f.log->CountPrefix("EventLogger.level_start="), 1u);
  EXPECT_EQ(FlowFixture::Entries(mark, {"Path."}).size(), 3u) << "StartAccident ran once";
}

TEST(GameController, TwoCompletionsAdvanceAndSaveOnceBeforeThePanelShows) {
  FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 3});
  f.Frames(2);
  f.Tap();
  std::optional<PlayerData> storedWhenShown;
  f.ui->onLevelCompletedMenu = [&] { storedWhenShown = f.Stored(); };
  const std::size_t mark = Journal().size();
  f.log->lines.clear();

  GameController::OnGameEvent.Raise(GameEvent::LevelCompleted);
  GameController::OnGameEvent.Raise(GameEvent::LevelCompleted);

  EXPECT_TRUE(f.controller->IsLevelCompleted());
  EXPECT_EQ(f.levels->CurrentLevel(), 4);
  EXPECT_EQ(GameController::PlayerData->currentLevel, 4);
  ASSERT_TRUE(storedWhenShown);
  EXPECT_EQ(storedWhenShown->currentLevel, 4);
  EXPECT_EQ(
      FlowFixture::Entries(mark),
      (std::vector<std::string>{"Accident.AccidentFinished", "Ui.ShowLevelCompletedMenu(1.0)"}));
  EXPECT_EQ(f.log->lines, (std::vector<std::string>{"Game Saved", "EventLogger.last_level=4",
                                                    "EventLogger.level_complete=4"}));
  EXPECT_EQ(f.analytics->events.back(),
            (RecordingAnalytics::Progression{ProgressionStatus::Complete, Engine::Version(), 4}));

  // The restart button replays the same template with the advanced number.
  f.controller->RestartButtonMenu();
  EXPECT_FALSE(f.controller->IsLevelCompleted());
  EXPECT_EQ(f.levels->CurrentLevelInstance()->Name(), "AccidentLevel3");
  EXPECT_EQ(f.log->lines.back(), "EventLogger.level_restart=4");
}

TEST(GameController, TwoDeathsShowOnePanelLogOneFailureAndRestoreNormalSpeed) {
  FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 3});
  f.Frames(2);
  f.Tap();
  f.time->SetTimescale(0.25f);
  const std::size_t mark = Journal().size();
  f.log->lines.clear();

  GameController::OnGameEvent.Raise(GameEvent::PlayerDie);  // an ally
  GameController::OnGameEvent.Raise(GameEvent::PlayerDie);  // then the hero
  EXPECT_EQ(FlowFixture::Entries(mark), std::vector<std::string>{"Ui.ShowRestartLevelMenu"});
  EXPECT_EQ(f.log->lines, std::vector<std::string>{"EventLogger.level_fail=3; reason=PlayerDie"});
  EXPECT_EQ(f.analytics->events.back(),
            (RecordingAnalytics::Progression{ProgressionStatus::Fail, Engine::Version(), 3}));
  EXPECT_EQ(f.t.engine->GetTime().TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(f.t.engine->GetTime().FixedDeltaTime(), 0.02f);
  EXPECT_TRUE(f.controller->IsLevelPaused());

  f.controller->RestartButtonMenu();
  EXPECT_FALSE(f.controller->IsLevelStarted());
  EXPECT_FALSE(f.controller->IsLevelPaused());
  EXPECT_FALSE(f.controller->IsLevelCompleted());
  EXPECT_EQ(f.levels->CurrentLevel(), 3);
  EXPECT_EQ(f.log->lines,
            (std::vector<std::string>{"EventLogger.level_fail=3; reason=PlayerDie",
                                      "RestartButtonMenu", "EventLogger.level_restart=3"}));
  const auto after = FlowFixture::Entries(mark);
  EXPECT_NE(std::find(after.begin(), after.end(), "Ui.ShowHomeScreen"), after.end());
}

TEST(GameController, TheFirstTapTheWinAndTheFailureAreHeardAndTheWinAndTheCrashAreFelt) {
  FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 3});
  auto& audio = f.t.engine->GetSystem<AudioSystem>(*f.t.engine, AudioOutput::Loopback);
  std::vector<int> buzzes;
  f.t.engine->GetSystem<Vibration>().SetMotor([&](int ms) { buzzes.push_back(ms); });
  f.Frames(2);
  f.Tap();
  EXPECT_EQ(audio.Playing("Tap"), 1);
  f.Tap();
  EXPECT_EQ(audio.Playing("Tap"), 1) << "only the first report of a level";

  GameController::OnGameEvent.Raise(GameEvent::LevelCompleted);
  GameController::OnGameEvent.Raise(GameEvent::LevelCompleted);
  EXPECT_EQ(audio.Playing("Win"), 1);
  EXPECT_EQ(buzzes, std::vector<int>{f.controller->winVibration});

  f.controller->RestartButtonMenu();
  f.Tap();
  GameController::OnGameEvent.Raise(GameEvent::PlayerDie);
  GameController::OnGameEvent.Raise(GameEvent::PlayerDie);
  EXPECT_EQ(audio.Playing("Fail"), 1);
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
  GameController::OnGameEvent.Raise(GameEvent::LevelCompleted);
  EXPECT_FALSE(f.controller->IsLevelCompleted()) << "not started";
  f.Tap();
  f.controller->SettingButtonMenu();
  const std::size_t mark = Journal().size();
  f.log->lines.clear();

  GameController::OnGameEvent.Raise(GameEvent::PlayerDie);
  EXPECT_EQ(FlowFixture::Entries(mark), std::vector<std::string>{"Ui.ShowRestartLevelMenu"});
  EXPECT_EQ(f.log->lines, std::vector<std::string>{"EventLogger.level_fail=3; reason=PlayerDie"});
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
  EXPECT_EQ(f.log->CountPrefix("EventLogger.level_complete="), 1u);
}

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

TEST(GameController, ABlendEndingOnAnEndPointCameraShowsTheLineAndFreesTheJoystick) {
  FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 1});
  SceneObject& live = f.t.CurrentScene().CreateObject("Watching");
  live.AddComponent<VirtualCamera>().priority = 50;
  f.Frames(2);
  ASSERT_EQ(f.brain->ActiveVirtualCamera(), live.GetComponent<VirtualCamera>());

  struct Case {
    const char* camera;
    bool started;
    std::vector<std::string> expected;
    bool joystickOn;
  };
  const Case cases[] = {
      {"CameraAccidentMain", false, {"Path.ResetPoint2Position"}, false},
      {"CameraAccidentPoint1", false, {"Path.ResetPoint2Position", "Path.ActivateLine"}, true},
      {"cameraaccidentmain", false, {"Path.ResetPoint2Position", "Path.ActivateLine"}, true},
      {"CameraAccidentPoint3",
       true,
       {"Path.ResetPoint2Position", "Path.ActivateLine", "Ui.ShowSwipeHelpPanel"},
       true},
      {"CameraAccidentMain", true, {"Path.ResetPoint2Position", "Ui.ShowSwipeHelpPanel"}, false},
  };
  for (const Case& c : cases) {
    if (c.started && !f.controller->IsLevelStarted()) f.Tap();
    live.SetName(c.camera);
    const std::size_t mark = Journal().size();
    game::CheckForCameraBlending::onCameraBlendStarted.Raise();
    EXPECT_EQ(FlowFixture::Entries(mark), std::vector<std::string>{"Path.DeactivateLine"});
    EXPECT_FALSE(f.joystick->Enabled());
    EXPECT_FALSE(f.swipe->Enabled());

    const std::size_t finished = Journal().size();
    game::CheckForCameraBlending::onCameraBlendFinished.Raise(f.brain);
    EXPECT_EQ(FlowFixture::Entries(finished), c.expected) << c.camera;
    EXPECT_TRUE(f.swipe->Enabled());
    EXPECT_EQ(f.joystick->Enabled(), c.joystickOn) << c.camera;
  }
}

TEST(GameController, TheSettingsAndPlayButtonsHoldAndReleaseTheLevel) {
  FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 1});
  f.Frames(2);
  f.log->lines.clear();
  const std::size_t mark = Journal().size();
  f.controller->SettingButtonMenu();
  EXPECT_TRUE(f.controller->IsLevelPaused());
  f.controller->PlayButtonMenu();
  EXPECT_FALSE(f.controller->IsLevelPaused());
  EXPECT_EQ(FlowFixture::Entries(mark),
            (std::vector<std::string>{"Ui.ShowSettingsMenu", "Ui.HideAllMenus"}));
  EXPECT_EQ(f.log->lines, (std::vector<std::string>{"SettingButtonMenu", "PlayButtonMenu"}));
}

TEST(GameController, TheNextLevelButtonLoadsTheAdvancedLevelAndResetsIt) {
  FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 1});
  f.Frames(2);
  f.Tap();
  GameController::OnGameEvent.Raise(GameEvent::LevelCompleted);
  ASSERT_EQ(f.levels->CurrentLevel(), 2);
  Ref<SceneObject> previous = f.levels->CurrentLevelInstance();
  const std::size_t mark = Journal().size();
  f.controller->LoadNextLevelMenuButton();
  EXPECT_EQ(f.levels->CurrentLevelInstance()->Name(), "AccidentLevel2");
  EXPECT_FALSE(f.controller->IsLevelCompleted());
  EXPECT_FALSE(f.controller->IsLevelStarted());
  // Level 2 has no registered accident (its split accident is never registered) and no ally
  // manager: those steps are skipped, the rest go on.
  EXPECT_EQ(FlowFixture::Entries(mark, {"Path."}),
            (std::vector<std::string>{"Player.ResetToDefault", "Cameras.InitCameras",
                                      "Trigger.ResetToDefault", "Ui.HideAllMenus",
                                      "Ui.ShowHomeScreen", "Ui.UpdateCurrentLevelText"}));
  f.Frames(1);
  EXPECT_FALSE(previous);
  f.Tap();
  EXPECT_TRUE(f.controller->IsLevelStarted());
  EXPECT_EQ(f.log->lines.back(), "EventLogger.level_start=2");
}

TEST(GameController, AReplacedSceneLeavesNoHandlerBehind) {
  const std::size_t busBefore = GameController::OnGameEvent.SubscriberCount();
  const std::size_t swipesBefore = game::SwipeManager::OnSwipe.SubscriberCount();
  const std::size_t blendsBefore =
      game::CheckForCameraBlending::onCameraBlendFinished.SubscriberCount();
  {
    FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 1});
    f.Frames(2);
    EXPECT_EQ(GameController::OnGameEvent.SubscriberCount(), busBefore + 1);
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
// nobody handles leave a started level, the journal and the log as they were.
TEST(GameController, ARaiseReachesEachSubscriberAtOnceAndUnhandledEventsChangeNothing) {
  FlowFixture f(PlayerData{FileTimeAgo(1h), 1, 3});
  f.Frames(2);
  f.Tap();
  ASSERT_TRUE(f.controller->IsLevelStarted());
  const std::size_t mark = Journal().size();
  f.log->lines.clear();
  std::vector<std::string> heard;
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
  EXPECT_TRUE(FlowFixture::Entries(mark).empty());
  EXPECT_TRUE(f.log->lines.empty());
}

TEST(TimeControl, TheFixedStepFollowsTheTimeScale) {
  TestEngine t;
  auto& control = t.NewScene().CreateObject("Time").AddComponent<game::TimeControl>();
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
