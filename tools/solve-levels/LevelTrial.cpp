/*
 * Plays one input script on one level in a throwaway data folder and reports how the play went.
 * PlayLevel makes the folder, has an engine built on it, then alternates the script's input with
 * engine frames until a win, a loss or the frame limit. The outcome comes by two paths: game
 * events set the result, while polling the controller after each frame finds when the line can be
 * bent.
 */
#include "LevelTrial.h"

#include <unistd.h>

#include <stdexcept>

#include "game/RegisterGame.h"
#include "game/common/GameEvent.h"
#include "game/flow/GameController.h"
#include "game/input/FloatingJoystick.h"
#include "game/progress/PlayerDataFormat.h"
#include "game/progress/SaveSystem.h"
#include "platform/core/Engine.h"
#include "platform/host/LaunchSeed.h"
#include "platform/input/Input.h"

namespace rl::solve {

void WriteProgress(const std::filesystem::path& dir, int level) {
  game::PlayerData record;
  record.sessionCount = 1;
  record.currentLevel = level;
  const auto bytes = game::EncodePlayerData(record);
  std::FILE* file = std::fopen(game::SaveSystem::PathIn(dir).c_str(), "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    if (file != nullptr) std::fclose(file);
    throw std::runtime_error("cannot write the progress file in " + dir.string());
  }
  std::fclose(file);
}

LevelDataFolder::LevelDataFolder(int level) {
  std::string name = (std::filesystem::temp_directory_path() / "solve-levels-XXXXXX").string();
  // mkdtemp replaces the X's inside the string itself, so path_ can be set only after this call.
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  path_ = name;
  WriteProgress(path_, level);
}

LevelDataFolder::~LevelDataFolder() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ignored);
}

std::unique_ptr<Engine> NewScriptedEngine(const std::filesystem::path& assetsDir,
                                          const std::filesystem::path& dataDir,
                                          const InputScript& script) {
  EngineConfig config;
  config.assetsDir = assetsDir;
  config.dataDir = dataDir;
  config.seed = LaunchSeed(&script, std::nullopt);
  config.clock = std::make_unique<ManualClock>(1.0f / 60.0f);
  auto engine = std::make_unique<Engine>(std::move(config));
  engine->PinWallClock(
      std::chrono::system_clock::time_point(std::chrono::seconds(script.wallClock)));
  engine->GetSystem<Input>().SetScreenSize(script.screenSize);
  game::RegisterGameBehaviours(engine->Registry());
  return engine;
}

TrialOutcome PlayLevel(const std::filesystem::path& assetsDir, int level, const InputScript& script,
                       std::int64_t maxFrames) {
  // Declared before the engine so that it is destroyed after it: the folder outlives its user.
  LevelDataFolder data(level);
  const std::unique_ptr<Engine> owned = NewScriptedEngine(assetsDir, data.Path(), script);
  Engine& engine = *owned;
  InputScriptPlayer player(script, "trial");

  TrialOutcome outcome;
  bool ended = false;
  const SubscriptionId events = game::GameController::OnGameEvent.Subscribe([&](game::GameEvent e) {
    // The first ending counts; later events are ignored, so won and died are never both true.
    if (ended) return;
    if (e == game::GameEvent::LevelCompleted) outcome.won = ended = true;
    if (e == game::GameEvent::PlayerDie) outcome.died = ended = true;
  });
  engine.LoadScene(engine.GetResources().Exists("scenes/Boot") ? "Boot" : "MainScene");
  bool wasBendable = false;
  bool ranOnce = false;
  // Frames count from 1, which leaves 0 free to mean "never" in the outcome.
  for (std::int64_t frame = 1; frame <= maxFrames && !ended; ++frame) {
    player.ApplyFrame(engine, frame, script.screenSize);
    engine.RunFrame();
    const game::GameController* game = game::GameController::Instance;
    const bool bendable = game != nullptr && game->floatingJoystick &&
                          game->floatingJoystick->Enabled() && game->IsLevelStarted();
    // Acts only on the change to bendable. If the line is bendable on frames 230 to 400 and again
    // from 520, bendableFrame is 230, ranOnce is set on 401 and bendableAgainFrame is 520.
    if (bendable && !wasBendable) {
      if (outcome.bendableFrame == 0) {
        outcome.bendableFrame = frame;
      } else if (ranOnce && outcome.bendableAgainFrame == 0) {
        outcome.bendableAgainFrame = frame;
      }
    }
    if (!bendable && wasBendable) ranOnce = true;
    wasBendable = bendable;
    outcome.endFrame = frame;
  }
  // The handler holds references to this function's locals, so it must be gone before they are.
  game::GameController::OnGameEvent.Unsubscribe(events);
  return outcome;
}

}  // namespace rl::solve
