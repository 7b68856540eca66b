// What replacing the live level costs: the copy of a level template and the frame that removes
// the one before (run by the folder's main in Level6Bench.cpp).

#include <benchmark/benchmark.h>

#include "game/levels/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "support/BenchEngine.h"

namespace rl {
namespace {

/// Replacing the live level by a fresh copy of AccidentLevel1 and ending the frame that removes
/// the old one.
void BM_LoadLevelAndFrame(benchmark::State& state) {
  bench::BenchEngine b;
  Scene& scene = b.engine->CreateScene("Game");
  auto& levels = scene.CreateObject("Levels").AddComponent<game::LevelManager>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(levels.LoadLevel(1));
    b.engine->RunFrame();
  }
}
BENCHMARK(BM_LoadLevelAndFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl
