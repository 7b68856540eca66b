#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/RegisterGame.h"
#include "game/people/Ally.h"
#include "game/people/AllyManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"

namespace rl {
namespace {

/// A manager over `count` shipped ally prefabs (rigged bodies with animators and ragdolls) in a
/// row, two scene units apart.
game::AllyManager& Allies(Engine& engine, int count) {
  game::RegisterGameBehaviours(engine.Registry());
  Scene& scene = engine.CreateScene("Bench");
  SceneObject& root = scene.CreateObject("Allies");
  const SceneObject& ally = engine.GetResources().Load("prefabs/people/Ally")->Root();
  for (int i = 0; i < count; ++i) {
    scene.Instantiate(ally, Vec3(2.0f * static_cast<float>(i), 0, 0), Quat(1, 0, 0, 0), &root);
  }
  return root.AddComponent<game::AllyManager>();
}

/// The completion check in its longest case: 20 allies, only the last one still waiting.
void BM_CompletionCheckOf20Allies(benchmark::State& state) {
  EngineConfig config;
  config.assetsDir = RL_ASSETS_DIR;
  Engine engine(std::move(config));
  game::AllyManager& manager = Allies(engine, 20);
  for (std::size_t i = 0; i + 1 < manager.allys.size(); ++i) manager.allys[i]->SetSaved(true);
  for (auto _ : state) manager.CheckIfAllAllySaved();
  state.counters["allies"] = static_cast<double>(manager.allys.size());
}
BENCHMARK(BM_CompletionCheckOf20Allies);

/// One whole frame (1/60 s) of a level's people standing by: 6 rigged allies animated, their
/// 72 kinematic bodies following, and the manager's check.
void BM_FrameWithSixWaitingAllies(benchmark::State& state) {
  EngineConfig config;
  config.assetsDir = RL_ASSETS_DIR;
  Engine engine(std::move(config));
  Allies(engine, 6);
  engine.RunFrames(2);
  for (auto _ : state) engine.RunFrame();
}
BENCHMARK(BM_FrameWithSixWaitingAllies);

}  // namespace
}  // namespace rl

// The one main of the folder's benchmarks (RagdollBench.cpp's too).
BENCHMARK_MAIN();
