#include <benchmark/benchmark.h>

#include <memory>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"

namespace rl {
namespace {

/// One camera step of a level's rig: three virtual cameras with look-at targets, a noise stage
/// of two channels on each, and the brain in the middle of an endless blend.
void BM_BrainStepWhileBlending(benchmark::State& state) {
  Engine engine(EngineConfig{});
  Scene& scene = engine.CreateScene("Bench");
  SceneObject& main = scene.CreateObject("Main Camera");
  main.AddComponent<Camera>();
  auto& brain = main.AddComponent<CameraBrain>();
  brain.defaultBlendSeconds = 1e9f;
  SceneObject& target = scene.CreateObject("Target");
  VirtualCamera* cameras[3];
  for (int i = 0; i < 3; ++i) {
    SceneObject& o = scene.CreateObject("Camera" + std::to_string(i));
    o.GetTransform().SetPosition(Vec3(i * 4.0f, 6, -10));
    cameras[i] = &o.AddComponent<VirtualCamera>();
    cameras[i]->SetLookAt(&target);
    auto& noise = o.AddComponent<CameraNoise>();
    noise.positionChannels = {{Vec3(0.1f), Vec3(1.0f)}, {Vec3(0.05f), Vec3(3.0f)}};
    noise.orientationChannels = {{Vec3(0.5f), Vec3(0.7f)}, {Vec3(0.2f), Vec3(2.1f)}};
  }
  brain.Step(0.016f, 0.016f);
  cameras[1]->SetPriority(11);
  for (auto _ : state) brain.Step(0.016f, 0.016f);
  benchmark::DoNotOptimize(brain.Output());
  if (!brain.IsBlending()) state.SkipWithError("the brain stopped blending");
}
BENCHMARK(BM_BrainStepWhileBlending);

}  // namespace
}  // namespace rl
BENCHMARK_MAIN();
