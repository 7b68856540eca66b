/*
 * Measures the tween runner under three loads: stepping 10,000 endless position tweens, creating
 * 10,000 finite ones, and stepping 1,000 looping sequences. Each benchmark builds its own engine
 * and scene, fills the scene, then steps TweenRunner by hand, so no frame loop enters the timing.
 * The two stepping benchmarks take one untimed step first and read the allocation counter on both
 * sides of the timed loop, which gives allocations per step.
 */
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "support/CountingAllocator.h"

namespace rl {
namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<Engine> MakeEngine() {
  EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path();
  return std::make_unique<Engine>(std::move(config));
}

// The same workload as compare_tweenjs.mjs runs on tween.js: 10,000 top-level objects, each with
// a 2 s world-position tween to its own target, quadratic ease-out, endless back-and-forth loops.
void MakeWorkload(Scene& scene) {
  for (int i = 0; i < kTweens; ++i) {
    SceneObject& o = scene.CreateObject("Mover");
    const float f = static_cast<float>(i);
    o.GetTransform().SetPosition(Vec3(f * 0.01f, 0.0f, -f * 0.02f));
    // Start and target both depend on i, so the objects follow different paths: object 100 goes
    // from (1, 0, -2) to (99, 5.1, 3).
    Tween::Move(o, Vec3(100.0f - f * 0.01f, 5.0f + f * 0.001f, f * 0.03f), 2.0f)
        .SetEase(Ease::OutQuad)
        .SetLoops(-1, LoopType::Yoyo);
  }
}

void BM_Update10000PositionTweens(benchmark::State& state) {
  auto engine = MakeEngine();
  Scene& scene = engine->CreateScene("Bench");
  MakeWorkload(scene);
  TweenRunner& runner = scene.GetSystem<TweenRunner>();
  runner.Step(kFrame, kFrame);  // start values
  // Read after the first step, so that whatever the tweens allocate while picking up their start
  // values stays out of the count.
  const long before = test::AllocationCount();
  for (auto _ : state) runner.Step(kFrame, kFrame);
  state.counters["allocs_per_update"] = static_cast<double>(test::AllocationCount() - before) /
                                        static_cast<double>(state.iterations());
  state.counters["tweens"] = static_cast<double>(runner.ActiveCount());
}
BENCHMARK(BM_Update10000PositionTweens)->Unit(benchmark::kMicrosecond);

void BM_Create10000PositionTweens(benchmark::State& state) {
  auto engine = MakeEngine();
  Scene& scene = engine->CreateScene("Bench");
  std::vector<SceneObject*> objects;
  for (int i = 0; i < kTweens; ++i) objects.push_back(&scene.CreateObject("Mover"));
  TweenRunner& runner = scene.GetSystem<TweenRunner>();
  for (auto _ : state) {
    for (SceneObject* o : objects) Tween::Move(*o, Vec3(1.0f, 2.0f, 3.0f), 2.0f);
    // Clearing up is untimed: one step of 5 s outlasts the 2 s tweens, so each pass starts
    // creating with the previous batch finished.
    state.PauseTiming();
    runner.Step(5.0f, 5.0f);  // all complete and are discarded; their slots are reused
    runner.Step(0.0f, 0.0f);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Create10000PositionTweens)->Unit(benchmark::kMicrosecond);

// 1,000 sequences of two moves, an interval and a callback, looping: the menus' and accidents'
// kind of timeline.
void BM_Update1000Sequences(benchmark::State& state) {
  auto engine = MakeEngine();
  Scene& scene = engine->CreateScene("Bench");
  long calls = 0;
  for (int i = 0; i < 1000; ++i) {
    SceneObject& o = scene.CreateObject("Mover");
    // One round lasts 0.5 + 0.5 + 0.25 = 1.25 s, or 75 steps of kFrame. The callback holds a
    // reference to calls, which must stay alive while the runner is stepped.
    Sequence::Create(scene)
        .Append(Tween::Move(o, Vec3(1.0f, 0.0f, 0.0f), 0.5f))
        .Append(Tween::Move(o, Vec3(0.0f, 0.0f, 1.0f), 0.5f))
        .AppendInterval(0.25f)
        .AppendCallback([&calls] { ++calls; })
        .SetLoops(-1);
  }
  TweenRunner& runner = scene.GetSystem<TweenRunner>();
  runner.Step(kFrame, kFrame);
  const long before = test::AllocationCount();
  for (auto _ : state) runner.Step(kFrame, kFrame);
  state.counters["allocs_per_update"] = static_cast<double>(test::AllocationCount() - before) /
                                        static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_Update1000Sequences)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl

BENCHMARK_MAIN();
