/*
 * Times a progress record's encoding and decoding in memory, then its saving and loading through
 * an engine's save file. Records, engines and input bytes are made before the timed loops, so
 * their setup stays out of the figures.
 */
#include <benchmark/benchmark.h>

#include "game/RegisterGame.h"
#include "game/progress/PlayerDataFormat.h"
#include "game/progress/SaveSystem.h"
#include "platform/core/Engine.h"
#include "support/BenchEngine.h"

namespace rl {
namespace {

using bench::BenchEngine;

void BM_EncodeProgressRecord(benchmark::State& state) {
  game::PlayerData record{132539328000000000, 5, 12};
  for (auto _ : state) {
    auto bytes = game::EncodePlayerData(record);
    benchmark::DoNotOptimize(bytes);
    // Changes the input on every pass, so the compiler cannot encode once and reuse the result.
    ++record.sessionCount;
  }
}
BENCHMARK(BM_EncodeProgressRecord);

void BM_DecodeProgressRecord(benchmark::State& state) {
  // Encoded once, outside the loop: only the decoding is timed, on the same bytes each pass.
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
    ++record.sessionCount;
    benchmark::DoNotOptimize(game::SaveSystem::SavePlayerData(*b.engine, record));
  }
}
BENCHMARK(BM_SaveProgressFile)->Unit(benchmark::kMicrosecond);

void BM_LoadProgressFile(benchmark::State& state) {
  BenchEngine b;
  // The loads need a file to read, so one is saved first, untimed, through the same engine.
  game::SaveSystem::SavePlayerData(*b.engine, game::PlayerData{132539328000000000, 5, 12});
  for (auto _ : state) benchmark::DoNotOptimize(game::SaveSystem::LoadPlayerData(*b.engine));
}
BENCHMARK(BM_LoadProgressFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl

BENCHMARK_MAIN();
