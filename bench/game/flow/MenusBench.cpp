#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/BenchEngine.h"

namespace rl {
namespace {

/// The shipped game overlay in a scene of its own, all panels shown, on a 1080 x 1920 screen. Its
/// settings menu writes the settings file into the engine's data folder: a temporary one, not
/// the folder the benchmark runs in.
struct OverlayScene {
  OverlayScene() {
    Engine* engine = b.engine.get();
    engine->GetSystem<Input>().SetScreenSize(Vec2(1080, 1920));
    Scene& scene = engine->CreateScene("Bench");
    SceneObject& overlay =
        scene.Instantiate(engine->GetResources().Load("prefabs/ui/GameOverlay")->Root());
    for (const auto& child : overlay.Children()) child->SetActive(true);
    ui = &scene.GetSystem<UiSystem>();
  }
  bench::BenchEngine b;
  UiSystem* ui = nullptr;
};

void BM_OverlayDrawList(benchmark::State& state) {
  OverlayScene s;
  std::size_t items = 0;
  for (auto _ : state) {
    auto list = s.ui->CollectDrawList();
    items = list.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_OverlayDrawList);

void BM_OverlayHitTest(benchmark::State& state) {
  OverlayScene s;
  const Vec2 point = s.ui->FindElement("NextButton")->ScreenRect().Center();
  for (auto _ : state) benchmark::DoNotOptimize(s.ui->HitTest(point));
}
BENCHMARK(BM_OverlayHitTest);

}  // namespace
}  // namespace rl
BENCHMARK_MAIN();
