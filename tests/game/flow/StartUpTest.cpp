// The game scene as shipped in assets/, started the way the executable starts it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "game/RegisterGame.h"
#include "game/flow/GameController.h"
#include "game/flow/SettingsMenu.h"
#include "game/flow/UIManager.h"
#include "game/input/FloatingJoystick.h"
#include "game/input/SwipeManager.h"
#include "game/levels/LevelManager.h"
#include "game/progress/PlayerDataFormat.h"
#include "game/progress/SaveSystem.h"
#include "platform/input/Vibration.h"
#include "platform/services/Services.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

using game::GameController;
using game::LevelManager;

std::vector<std::string> EventsIn(const std::filesystem::path& file) {
  std::vector<std::string> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    events.push_back(nlohmann::json::parse(line)["event"].get<std::string>());
  }
  return events;
}

/// The texts on the screen, in draw order.
std::vector<std::string> VisibleTexts(const Engine& engine) {
  std::vector<std::string> texts;
  for (const UiDrawItem& item : engine.ActiveScene()->GetSystem<UiSystem>().CollectDrawList()) {
    if (item.kind == UiDrawItem::Kind::Text && !item.text.empty()) texts.emplace_back(item.text);
  }
  return texts;
}

bool Shows(const Engine& engine, const std::string& text) {
  const std::vector<std::string> texts = VisibleTexts(engine);
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

/// The shipped game scene loaded on a data folder, with the log captured from the start.
struct GameScene {
  static EngineConfig Config(const std::filesystem::path& dataDir) {
    EngineConfig config;
    config.assetsDir = RL_ASSETS_DIR;
    config.dataDir = dataDir;
    return config;
  }
  explicit GameScene(const std::filesystem::path& dataDir) : engine(Config(dataDir)) {
    game::RegisterGameBehaviours(engine.Registry());
    engine.LoadScene("MainScene");
  }
  Engine engine;
  LogCapture log{engine.GetLog()};
};

TEST(StartUp, TheMainSceneStartsAFreshPlayerOnLevelOneAndAReturningOneWhereHeWas) {
  TempDir data;
  {
    GameScene game(data.Path());
    Engine& engine = game.engine;
    LogCapture& log = game.log;
    engine.RunFrames(300);

    EXPECT_EQ(log.Count("No game saved!"), 1u);
    EXPECT_EQ(log.Count("Game Saved"), 1u);
    EXPECT_EQ(log.CountPrefix("EventLogger.reg_day="), 1u);
    EXPECT_EQ(log.Count("EventLogger.days_after_reg=0"), 1u);
    ASSERT_NE(LevelManager::Instance, nullptr);
    EXPECT_GE(LevelManager::Instance->maxExistingLevelTemplate, 1);
    ASSERT_NE(LevelManager::Instance->CurrentLevelInstance(), nullptr);
    EXPECT_EQ(LevelManager::Instance->CurrentLevelInstance()->Name(), "AccidentLevel1");
    EXPECT_NE(LevelManager::Instance->CurrentCurvePathController(), nullptr);
    EXPECT_NE(LevelManager::Instance->CurrentCameraController(), nullptr);
    ASSERT_NE(GameController::Instance, nullptr);
    EXPECT_FALSE(GameController::Instance->IsLevelStarted());
    // The scene's joystick and swipe tracker are the controller's, the joystick held off.
    ASSERT_NE(GameController::Instance->floatingJoystick.Get(), nullptr);
    EXPECT_FALSE(GameController::Instance->floatingJoystick->Enabled());
    EXPECT_NE(GameController::Instance->swipeManager.Get(), nullptr);
    EXPECT_NE(game::UIManager::Instance, nullptr);

    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    engine.RunFrames(1);
    EXPECT_EQ(log.Count("EventLogger.session_count=2"), 1u);
  }
  EXPECT_EQ(std::filesystem::file_size(data.Path() / "appdata.save"), 174u);
  EXPECT_EQ(EventsIn(data.Path() / Services::kAnalyticsFile),
            std::vector<std::string>{"initialize"});
  EXPECT_EQ(EventsIn(data.Path() / Services::kSocialFile),
            (std::vector<std::string>{"initialize", "activate_app", "activate_app"}));
  EXPECT_EQ(GameController::Instance, nullptr);

  GameScene returning(data.Path());
  returning.engine.RunFrames(2);
  EXPECT_EQ(returning.log.Count("Game Loaded"), 1u);
  EXPECT_EQ(returning.log.CountPrefix("EventLogger.reg_day="), 0u);
  ASSERT_TRUE(GameController::PlayerData);
  EXPECT_EQ(GameController::PlayerData->sessionCount, 2);
  EXPECT_EQ(GameController::PlayerData->currentLevel, 1);
}

// The start of the game is where a lost save used to happen: any file that gave no record was
// replaced by a fresh level 1. A file that cannot be read stays as it is while the player plays
// level 1 in memory; a whole record with a stray byte after it still puts him on his level.
TEST(StartUp, AProgressFileThatCannotBeReadOrHasAStrayByteKeepsThePlayersProgress) {
  {
    TempDir data;
    const std::filesystem::path file = data.Path() / "appdata.save";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    GameScene game(data.Path());
    game.engine.RunFrames(120);
    EXPECT_EQ(game.log.Count("No game saved!"), 0u);
    EXPECT_EQ(game.log.CountPrefix(file.string() + ": cannot read the progress file: "), 1u);
    EXPECT_EQ(game.log.Count("Game Saved"), 0u);
    ASSERT_TRUE(GameController::PlayerData);
    EXPECT_EQ(GameController::PlayerData->currentLevel, 1);
    ASSERT_NE(LevelManager::Instance, nullptr);
    EXPECT_NE(LevelManager::Instance->CurrentLevelInstance(), nullptr) << "the game plays";
    EXPECT_TRUE(std::filesystem::is_fifo(file));
  }
  {
    TempDir data;
    const std::filesystem::path file = data.Path() / "appdata.save";
    const auto record = game::EncodePlayerData(game::PlayerData{132539328000000000, 4, 3});
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(record.data()), record.size())
        .put('\n');
    GameScene game(data.Path());
    game.engine.RunFrames(2);
    EXPECT_EQ(game.log.Count("Game Loaded"), 1u);
    ASSERT_NE(LevelManager::Instance, nullptr);
    EXPECT_EQ(LevelManager::Instance->CurrentLevel(), 3);
    EXPECT_EQ(std::filesystem::file_size(file.string() + ".damaged-1"), 175u);
  }
}

// A second copy of the game on the folder used to throw every win away with nothing on the screen
// to say so. It says it does not save; once the first copy quits it takes the folder over, keeps
// the further progress (here the first copy's), saves it and puts its level on the screen.
TEST(StartUp, ASecondCopySaysItDoesNotSaveThenTakesTheProgressOverOnceTheFirstQuits) {
  TempDir data;
  const std::filesystem::path file = data.Path() / "appdata.save";
  auto first = std::make_unique<Engine>(GameScene::Config(data.Path()));
  GameScene second(data.Path());
  second.engine.RunFrames(30);
  const std::string notice = "Open in another window: progress is not saved here";
  EXPECT_TRUE(Shows(second.engine, notice));
  EXPECT_TRUE(Shows(second.engine, "LEVEL 1"));
  EXPECT_EQ(second.log.Count("Game Saved"), 0u);

  const game::PlayerData further{132539328000000000, 4, 3};
  ASSERT_TRUE(game::SaveSystem::SavePlayerData(*first, further));
  second.engine.RunFrames(30);
  EXPECT_TRUE(Shows(second.engine, notice)) << "the first copy still runs";
  first.reset();
  second.engine.RunFrames(90);

  EXPECT_FALSE(Shows(second.engine, notice));
  EXPECT_TRUE(Shows(second.engine, "LEVEL 3"));
  EXPECT_EQ(LevelManager::Instance->CurrentLevelInstance()->Name(), "AccidentLevel3");
  EXPECT_EQ(second.log.Count("Game Saved"), 1u);
  const auto stored = game::EncodePlayerData(further);
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::vector<char>(std::istreambuf_iterator<char>(in), {}),
            std::vector<char>(stored.begin(), stored.end()));
}

// The first copy switched sound and vibration off while the second waited: taking the folder
// over, the second reads the settings again, so a later switch of its own starts from the
// player's last choice instead of writing its stale one back.
TEST(StartUp, ATakeoverReadsTheSettingsTheFirstCopyChanged) {
  TempDir data;
  auto first = std::make_unique<Engine>(GameScene::Config(data.Path()));
  GameScene second(data.Path());
  second.engine.RunFrames(30);
  auto* menu = second.engine.ActiveScene()->FindObjectOfType<game::SettingsMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->Settings(), game::PlayerSettings{});
  ASSERT_TRUE(game::SettingsFile::Save(*first, game::PlayerSettings{false, false}));
  first.reset();
  second.engine.RunFrames(90);

  EXPECT_EQ(menu->Settings(), (game::PlayerSettings{false, false}));
  if (const auto* vibration = second.engine.FindSystem<Vibration>()) {
    EXPECT_FALSE(vibration->Enabled());
  }
  menu->ToggleSound();
  EXPECT_EQ(game::SettingsFile::Load(second.engine), (game::PlayerSettings{true, false}));
}

// Taken over in the middle of a level, the copy does not pull the level from under the player: it
// plays on, numbered from the kept progress, so its win cannot save a level behind it.
TEST(StartUp, ALevelInPlayWhenTheFolderIsTakenOverGoesOnNumberedFromTheKeptProgress) {
  TempDir data;
  auto first = std::make_unique<Engine>(GameScene::Config(data.Path()));
  GameScene second(data.Path());
  second.engine.RunFrames(30);
  game::SwipeManager::OnSwipe.Raise(game::SwipeManager::SwipeAction{{}, 0, true});
  second.engine.RunFrames(2);
  ASSERT_TRUE(GameController::Instance->IsLevelStarted());
  ASSERT_TRUE(game::SaveSystem::SavePlayerData(*first, game::PlayerData{132539328000000000, 4, 3}));
  first.reset();
  second.engine.RunFrames(90);

  EXPECT_TRUE(GameController::Instance->IsLevelStarted());
  EXPECT_EQ(LevelManager::Instance->CurrentLevelInstance()->Name(), "AccidentLevel1");
  EXPECT_EQ(LevelManager::Instance->CurrentLevel(), 3);
  EXPECT_TRUE(Shows(second.engine, "LEVEL 3"));
  EXPECT_EQ(GameController::PlayerData->currentLevel, 3);
}

}  // namespace
}  // namespace rl::test
