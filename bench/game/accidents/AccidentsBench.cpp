#include <benchmark/benchmark.h>

#include "game/RegisterGame.h"
#include "game/accidents/AccidentController.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"

namespace rl {
namespace {

/// A copy of a shipped level template alone in a scene (no game controller or level loader, so
/// no camera cuts); its accident controller.
game::AccidentController& Level(Engine& engine, const char* name) {
  game::RegisterGameBehaviours(engine.Registry());
  Scene& scene = engine.CreateScene("Bench");
  SceneObject& level = scene.Instantiate(engine.GetResources().Load(name)->Root());
  engine.RunFrames(2);
  return *level.GetComponentInChildren<game::AccidentController>();
}

/// One level run of the two-car crash and its undoing: stage 1 (two sequences, two dust copies),
/// stage 2 (two sequences, the explosion copy, slow motion), the reset, and the frame that
/// removes the copies.
void BM_TwoObjectStagesAndReset(benchmark::State& state) {
  EngineConfig config;
  config.assetsDir = RL_ASSETS_DIR;
  Engine engine(std::move(config));
  game::AccidentController& accident = Level(engine, "levels/AccidentLevel2");
  for (auto _ : state) {
    accident.StartAccident();
    accident.AccidentNear();
    accident.ResetPositions();
    engine.RunFrame();
  }
}
BENCHMARK(BM_TwoObjectStagesAndReset);

/// One whole 1/60 s frame of the rolling ball in stage 2: its sequence, its kinematic body
/// crossing the trigger volume and the allies' volumes, the slow-motion fixed steps, the dust.
void BM_FrameOfRollingBallInSlowMotion(benchmark::State& state) {
  EngineConfig config;
  config.assetsDir = RL_ASSETS_DIR;
  Engine engine(std::move(config));
  game::AccidentController& accident = Level(engine, "levels/AccidentLevel1");
  accident.StartAccident();
  engine.RunFrames(60);
  accident.AccidentNear();
  for (auto _ : state) engine.RunFrame();
}
// 2000 frames are 6.7 s of slowed game time: the ball is still rolling at the last one.
BENCHMARK(BM_FrameOfRollingBallInSlowMotion)->Iterations(2000);

}  // namespace
}  // namespace rl
BENCHMARK_MAIN();
