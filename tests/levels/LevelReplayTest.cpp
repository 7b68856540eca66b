// Every shipped level replayed in the real game, drawing, from the scripts the level solver
// recorded: its winning script completes it, its idle script (a tap, then nothing) fails it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GameApp.h"
#include "game/progress/PlayerDataFormat.h"
#include "game/progress/SaveSystem.h"
#include "tests/support/ShippedGame.h"

namespace rl::test {
namespace {

namespace fs = std::filesystem;

std::vector<int> Levels() {
  std::vector<int> levels(ShippedLevelCount());
  for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = int(i) + 1;
  return levels;
}

/// Replays a script as `rescue-line --headless --size 270x480 --replay SCRIPT --data-dir D` does,
/// D holding a progress file that names the level; the log lines it wrote.
std::vector<std::string> Replay(int level, const char* kind) {
  TempDir data;
  game::PlayerData record;
  record.sessionCount = 1;
  record.currentLevel = level;
  const auto bytes = game::EncodePlayerData(record);
  std::FILE* file = std::fopen(game::SaveSystem::PathIn(data.Path()).c_str(), "wb");
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return {};
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  app::Options options;
  options.headless = true;
  // A quarter of the pixels the scripts were made on: drawing is most of a replay's time, and
  // positions and the bend's measure both scale with the screen. The solver checks both sizes.
  options.width = 270;
  options.height = 480;
  options.dataDir = data.Path();
  options.replay =
      fs::path(RL_LEVEL_SCRIPTS_DIR) / ("AccidentLevel" + std::to_string(level) + kind);
  std::vector<std::string> log;
  app::RunHooks hooks;
  hooks.printToStandardOutput = false;
  hooks.logLine = [&](std::string_view line) { log.emplace_back(line); };
  const app::RunResult result = app::RunGame(options, hooks);
  EXPECT_EQ(result.exitCode, 0) << result.error;
  return log;
}

bool Logged(const std::vector<std::string>& log, const std::string& prefix) {
  return std::any_of(log.begin(), log.end(),
                     [&](const std::string& line) { return line.starts_with(prefix); });
}

struct LevelReplay : ::testing::TestWithParam<int> {};

// The script ends by pressing the level-complete panel's button, so the panel was there too.
TEST_P(LevelReplay, TheRecordedWinCompletesTheLevel) {
  const int level = GetParam();
  const std::vector<std::string> log = Replay(level, ".win.json");
  EXPECT_TRUE(Logged(log, "EventLogger.level_start=" + std::to_string(level)));
  EXPECT_TRUE(Logged(log, "EventLogger.level_complete="));
  // Every death fails the level, the hero's too, which writes no "PlayerDie" line of its own.
  EXPECT_FALSE(Logged(log, "EventLogger.level_fail="));
}

// The script ends by pressing the restart panel's button.
TEST_P(LevelReplay, ATapAndNothingElseFailsTheLevel) {
  const std::vector<std::string> log = Replay(GetParam(), ".idle.json");
  EXPECT_TRUE(Logged(log, "EventLogger.level_fail="));
  EXPECT_FALSE(Logged(log, "EventLogger.level_complete="));
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelReplay, ::testing::ValuesIn(Levels()),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return "AccidentLevel" + std::to_string(param.param);
                         });

TEST(LevelScripts, EveryShippedLevelHasItsWinningAndItsIdleScript) {
  for (int level : Levels()) {
    for (const char* kind : {".win.json", ".idle.json"}) {
      EXPECT_TRUE(fs::exists(fs::path(RL_LEVEL_SCRIPTS_DIR) /
                             ("AccidentLevel" + std::to_string(level) + kind)))
          << "AccidentLevel" << level << kind << " (tools/solve-levels records it)";
    }
  }
}

}  // namespace
}  // namespace rl::test
