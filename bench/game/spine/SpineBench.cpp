/*
 * Times the progress record, first encoded and decoded in memory, then saved to and loaded from a
 * file, and finally the replacement of a level. The file and level cases each own a BenchEngine,
 * which pairs an engine with a temporary data folder and removes both at the end. The in-memory
 * cases need no engine.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "game/RegisterGame.h"
#include "game/levels/LevelManager.h"
#include "game/progress/PlayerDataFormat.h"
#include "game/progress/SaveSystem.h"
#include "platform/core/Engine.h"

namespace rl {
namespace {

/// An engine over the game's assets with its own temporary data folder.
struct BenchEngine {
  BenchEngine() {
    // The process id keeps simultaneous runs apart. Benchmarks within one run share the path,
    // which works because each BenchEngine is destroyed before the next is made.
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
    // The engine goes first, so it is no longer there to use the folder when that is deleted.
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }
  std::filesystem::path dataDir;
  std::unique_ptr<Engine> engine;
};

void BM_EncodeProgressRecord(benchmark::State& state) {
  game::PlayerData record{132539328000000000, 5, 12};
  for (auto _ : state) {
    auto bytes = game::EncodePlayerData(record);
    benchmark::DoNotOptimize(bytes);
    // Gives the next pass a different record to encode.
    ++record.sessionCount;
  }
}
BENCHMARK(BM_EncodeProgressRecord);

void BM_DecodeProgressRecord(benchmark::State& state) {
  const auto bytes = game::EncodePlayerData(game::PlayerData{132539328000000000, 5, 12});
  for (auto _ : state) {
    auto decoded = game::DecodeNrbfObject(bytes);
    benchmark::DoNotOptimize(decoded);
  }
}
BENCHMARK(BM_DecodeProgressRecord);

/// The whole save: new file beside the old, flushed to the disk, renamed over it.
void BM_SaveProgressFile(benchmark::State& state) {
  BenchEngine b;
  game::PlayerData record{132539328000000000, 5, 12};
  for (auto _ : state) {
    // Counts up before saving, so the first file holds 13 and no two saves in a run have the same
    // contents.
    ++record.sessionCount;
    benchmark::DoNotOptimize(game::SaveSystem::SavePlayerData(*b.engine, record));
  }
}
BENCHMARK(BM_SaveProgressFile)->Unit(benchmark::kMicrosecond);

void BM_LoadProgressFile(benchmark::State& state) {
  BenchEngine b;
  // Written before the loop so that each timed load finds a record on disk.
  game::SaveSystem::SavePlayerData(*b.engine, game::PlayerData{132539328000000000, 5, 12});
  for (auto _ : state) benchmark::DoNotOptimize(game::SaveSystem::LoadPlayerData(*b.engine));
}
BENCHMARK(BM_LoadProgressFile)->Unit(benchmark::kMicrosecond);

/// Replacing the live level by a fresh copy of AccidentLevel1 and ending the frame that removes
/// the old one.
void BM_LoadLevelAndFrame(benchmark::State& state) {
  BenchEngine b;
  Scene& scene = b.engine->CreateScene("Game");
  auto& levels = scene.CreateObject("Levels").AddComponent<game::LevelManager>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(levels.LoadLevel(1));
    // Part of the timed work on purpose: without a frame per load, the replaced levels would pile
    // up in the scene.
    b.engine->RunFrame();
  }
}
BENCHMARK(BM_LoadLevelAndFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl

BENCHMARK_MAIN();
