#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/RegisterGame.h"
#include "platform/core/Engine.h"

namespace rl::bench {

/// An engine over the game's assets with its own temporary data folder, removed at the end.
struct BenchEngine {
  BenchEngine() {
    dataDir = std::filesystem::temp_directory_path() /
              ("rescue-line-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dataDir);
    EngineConfig config;
    config.assetsDir = RL_ASSETS_DIR;
    config.dataDir = dataDir;
    engine = std::make_unique<Engine>(std::move(config));
    game::RegisterGameBehaviours(engine->Registry());
  }
  ~BenchEngine() {
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }
  BenchEngine(const BenchEngine&) = delete;
  BenchEngine& operator=(const BenchEngine&) = delete;

  std::filesystem::path dataDir;
  std::unique_ptr<Engine> engine;
};

}  // namespace rl::bench
