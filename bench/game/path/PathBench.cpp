/*
 * Times the per-frame work of two input-side behaviours, the rescue line and the swipe tracker.
 * Each benchmark builds a small scene, then calls Update directly instead of running whole engine
 * frames, so the other systems stay out of the figures.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "game/RegisterGame.h"
#include "game/input/SwipeManager.h"
#include "game/path/CurvePathController.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/LineRenderer.h"

namespace rl {
namespace {

/// One rescue line with the default 12 steps, rebuilt by its own per-frame step.
void BM_RebuildRescueLine(benchmark::State& state) {
  EngineConfig config;
  config.assetsDir = RL_ASSETS_DIR;
  Engine engine(std::move(config));
  game::RegisterGameBehaviours(engine.Registry());
  Scene& scene = engine.CreateScene("Bench");
  SceneObject& root = scene.CreateObject("Line");
  auto& line = root.AddComponent<LineRenderer>();
  auto& path = root.AddComponent<game::CurvePathController>();
  path.point1 = &scene.CreateObject("P1", &root);
  path.point2 = &scene.CreateObject("P2", &root);
  path.point3 = &scene.CreateObject("P3", &root);
  path.point3->GetTransform().SetPosition(Vec3(3, 0, 12));
  path.lineRenderer = &line;
  path.maxCurveDistance = 4.0f;
  // One full frame before the loop keeps the behaviours' first-frame work out of the timing.
  engine.RunFrame();
  for (auto _ : state) {
    path.Update();
    benchmark::DoNotOptimize(line.positions.data());
  }
  state.counters["points"] = static_cast<double>(path.pointList.size());
}
BENCHMARK(BM_RebuildRescueLine);

/// The swipe tracker's per-frame step during a drag that reports every frame, with one listener.
void BM_SwipeTrackerDragFrame(benchmark::State& state) {
  EngineConfig config;
  config.assetsDir = RL_ASSETS_DIR;
  Engine engine(std::move(config));
  Scene& scene = engine.CreateScene("Bench");
  auto& tracker = scene.CreateObject("Swipe").AddComponent<game::SwipeManager>();
  float total = 0.0f;
  // OnSwipe is static and outlives this function, while the listener holds a reference to the
  // local total; hence the Unsubscribe at the end.
  const SubscriptionId id = game::SwipeManager::OnSwipe.Subscribe(
      [&](game::SwipeManager::SwipeAction a) { total += a.distance; });
  Input& input = engine.GetSystem<Input>();
  // Pressed once and never released, so all the moves below belong to one drag.
  input.Push(InputEvent{InputEvent::Type::PointerDown, Vec2(100, 100)});
  engine.RunFrame();
  float x = 100.0f;
  for (auto _ : state) {
    // Each pass moves the pointer: 100, 103 and so on up to 1003, the first value above 1000, then
    // back to 100.
    x = x > 1000.0f ? 100.0f : x + 3.0f;
    input.Push(InputEvent{InputEvent::Type::PointerMove, Vec2(x, 100)});
    // Takes in the queued move before the tracker's step, the job a whole frame would otherwise
    // do.
    input.OnInput(&scene);
    tracker.Update();
  }
  benchmark::DoNotOptimize(total);
  game::SwipeManager::OnSwipe.Unsubscribe(id);
}
BENCHMARK(BM_SwipeTrackerDragFrame);

}  // namespace
}  // namespace rl
BENCHMARK_MAIN();
