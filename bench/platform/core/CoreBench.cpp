/*
 * Times three core paths: copying an object tree, running a frame of 1000 updating behaviours, and
 * resuming 1000 suspended routines. Each benchmark builds its own engine and scene outside the
 * timed loop. The two per-frame ones also run one untimed frame first, so start-up work stays out
 * of the figures.
 */
#include <benchmark/benchmark.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"

namespace rl {
namespace {

class Spinner final : public Behaviour {
  RL_BEHAVIOUR(Spinner, Behaviour)
 public:
  static void Describe(FieldList<Spinner>& f) {
    f.Field("speed", &Spinner::speed).Field("partner", &Spinner::partner);
  }
  float speed = 90.0f;
  Ref<SceneObject> partner;
  void Update() override {
    // Scaling by the frame's duration keeps the turn rate independent of frame rate: 90 at 1/60 s
    // gives 1.5 per frame.
    GetTransform().Rotate(Vec3(0.0f, speed * GetEngine().GetTime().DeltaTime(), 0.0f));
  }
};
RL_DEFINE_BEHAVIOUR(Spinner)

std::unique_ptr<Engine> MakeEngine() {
  EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path();
  return std::make_unique<Engine>(std::move(config));
}

/// A template of `count` objects: ten branches of equal length, each object with a behaviour
/// that references its neighbour, as level templates do.
std::unique_ptr<SceneObject> MakeTemplate(int count) {
  auto root = std::make_unique<SceneObject>("Root");
  std::vector<SceneObject*> branches;
  for (int i = 1; i < count; ++i) {
    // Nodes 1 to 10 hang on the root; node 11 then goes under branches[1], which is node 2, and
    // takes its place as that branch's tip.
    SceneObject* parent = branches.size() < 10 ? root.get() : branches[i % 10];
    SceneObject& child = parent->AddChild(std::make_unique<SceneObject>("Node"));
    child.AddComponent<Spinner>().partner = parent;
    if (branches.size() < 10)
      branches.push_back(&child);
    else
      branches[i % 10] = &child;
  }
  return root;
}

void BM_CopyTemplateOf200Objects(benchmark::State& state) {
  auto engine = MakeEngine();
  Scene& scene = engine->CreateScene("Bench");
  auto source = MakeTemplate(200);
  for (auto _ : state) {
    SceneObject& copy = scene.Instantiate(*source);
    benchmark::DoNotOptimize(&copy);
    // Removal is untimed, and doing it each iteration keeps copies from piling up in the scene.
    state.PauseTiming();
    scene.Destroy(copy);
    scene.RemoveDestroyed();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopyTemplateOf200Objects)->Unit(benchmark::kMicrosecond);

void BM_FrameWith1000Behaviours(benchmark::State& state) {
  auto engine = MakeEngine();
  Scene& scene = engine->CreateScene("Bench");
  for (int i = 0; i < 1000; ++i) scene.CreateObject("Spinner").AddComponent<Spinner>();
  engine->RunFrame();
  for (auto _ : state) engine->RunFrame();
}
BENCHMARK(BM_FrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

class Ticker final : public Behaviour {
 public:
  int ticks = 0;
  void OnFirstFrame() override { StartRoutine(Run()); }
  Routine Run() {
    // Never finishes, so each routine is waiting again after every resume.
    while (true) {
      ++ticks;
      co_await NextFrame{};
    }
  }
};

void BM_Resume1000Routines(benchmark::State& state) {
  auto engine = MakeEngine();
  Scene& scene = engine->CreateScene("Bench");
  for (int i = 0; i < 1000; ++i) scene.CreateObject("Ticker").AddComponent<Ticker>();
  // This frame lets OnFirstFrame start the routines; without it the loop would have none to
  // resume.
  engine->RunFrame();
  for (auto _ : state) {
    // The loop bypasses RunFrame, so it moves time on by hand before resuming.
    engine->GetTime().BeginFrame(1.0f / 60.0f);
    scene.Routines().ResumeDue();
  }
}
BENCHMARK(BM_Resume1000Routines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl

BENCHMARK_MAIN();
