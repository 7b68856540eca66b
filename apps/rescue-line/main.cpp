#include <cstdio>
#include <exception>

#include "Options.h"
#include "game/RegisterGame.h"
#include "platform/core/AssetError.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Engine.h"

int main(int argc, char** argv) {
  rl::app::Options options;
  try {
    options = rl::app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "rescue-line: %s\n", e.what());
    return 2;
  }
  if (options.help) {
    std::fputs(rl::app::UsageText(), stdout);
    return 0;
  }

  rl::EngineConfig config;
  config.assetsDir = options.assetsDir.value_or(RL_ASSETS_DIR);
  config.dataDir = rl::ResolveDataDirectory(options.dataDir);
  config.seed = options.seed;
  config.clock = std::make_unique<rl::ManualClock>(options.dt);
  rl::Engine engine(std::move(config));
  engine.GetLog().AddStandardOutput();
  if (!engine.GetLog().AddFile(engine.DataDir() / "debug.log")) {
    std::fprintf(stderr, "rescue-line: cannot write the log file in %s\n",
                 engine.DataDir().string().c_str());
  }
  rl::game::RegisterGameBehaviours(engine.Registry());

  try {
    const std::string first = options.scene.value_or(
        engine.GetResources().Exists("scenes/Boot") ? "Boot" : "MainScene");
    engine.LoadScene(first);
    engine.RunFrames(options.frames.value_or(600));
  } catch (const rl::AssetError& e) {
    std::fprintf(stderr, "rescue-line: %s\n", e.what());
    return 1;
  }
  return 0;
}
