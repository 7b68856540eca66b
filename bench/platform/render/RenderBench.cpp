#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "GameApp.h"
#include "ShippedLevel.h"
#include "game/RegisterGame.h"
#include "platform/camera/Camera.h"
#include "platform/camera/RegisterCamera.h"
#include "platform/core/Engine.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/Input.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/gl/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUi.h"
#include "platform/ui/Text.h"

namespace rl {
namespace {

std::unique_ptr<Engine> MakeEngine() {
  EngineConfig config;
  config.assetsDir = RL_ASSETS_DIR;
  config.dataDir = std::filesystem::temp_directory_path();
  auto engine = std::make_unique<Engine>(std::move(config));
  RegisterRenderBehaviours(engine->Registry());
  RegisterCameraBehaviours(engine->Registry());
  RegisterUiBehaviours(engine->Registry());
  engine->GetSystem<Input>().SetScreenSize(Vec2(540, 960));
  return engine;
}

/// The shipped game drawing into `host`: its main scene loaded (the first level, the overlay
/// shown) and run 300 frames, on a fresh data folder `dataFolder` under the temporary one.
struct MainSceneGame {
  MainSceneGame(HeadlessHost& host, const char* dataFolder) : engine(MakeConfig(dataFolder)) {
    engine.GetSystem<Input>().SetScreenSize(host.DrawableSize());
    game::RegisterGameBehaviours(engine.Registry());
    RendererConfig config;
    config.assetsDir = RL_ASSETS_DIR;
    renderer = &engine.GetSystem<Renderer>(config);
    const Vec2 size = host.DrawableSize();
    renderer->SetTarget(host.Framebuffer(), static_cast<int>(size.x), static_cast<int>(size.y));
    engine.LoadScene("MainScene");
    engine.RunFrames(300);
  }

  Engine engine;
  Renderer* renderer = nullptr;

 private:
  static EngineConfig MakeConfig(const char* dataFolder) {
    EngineConfig config;
    config.assetsDir = RL_ASSETS_DIR;
    config.dataDir = std::filesystem::temp_directory_path() / dataFolder;
    std::filesystem::remove_all(config.dataDir);
    std::filesystem::create_directories(config.dataDir);
    return config;
  }
};

/// What the last frame drew, as the benchmark's counters.
void CountFrame(benchmark::State& state, const RenderStats& s) {
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["meshes"] = s.meshInstances;
  state.counters["triangles"] = s.triangles;
  state.counters["particles"] = s.particles;
  state.counters["uiItems"] = s.uiItems;
}

MeshRenderer& AddMesh(Scene& scene, const char* name, MeshPrimitive primitive, Vec3 position,
                      Vec3 scale, Color color) {
  SceneObject& o = scene.CreateObject(name);
  o.GetTransform().SetPosition(position);
  o.GetTransform().SetLocalScale(scale);
  auto& r = o.AddComponent<MeshRenderer>();
  r.primitive = primitive;
  r.SetMainColor(color);
  return r;
}

/// A scene the size of the busiest level: ground and road, 12 buildings, 24 trees, 30 props,
/// 10 people of two parts each, the hero, the accident object with its trail, the rescue line,
/// a 300-particle effect and the game overlay's panels and labels.
void BuildLevel(Scene& scene) {
  SceneObject& cam = scene.CreateObject("Main Camera");
  cam.GetTransform().SetPosition(Vec3(0, 9, -14));
  cam.GetTransform().SetEulerAngles(Vec3(30, 0, 0));
  cam.AddComponent<Camera>();
  scene.CreateObject("Sun").AddComponent<Light>();
  scene.CreateObject("Look").AddComponent<RenderSettings>();
  AddMesh(scene, "Ground", MeshPrimitive::Plane, Vec3(0), Vec3(6, 1, 6), {0.55f, 0.8f, 0.4f, 1});
  AddMesh(scene, "Road", MeshPrimitive::Box, Vec3(0, 0.01f, 0), Vec3(4, 0.02f, 60),
          {0.3f, 0.3f, 0.35f, 1});
  for (int i = 0; i < 12; ++i) {
    AddMesh(scene, "Building", MeshPrimitive::RoundedBox,
            Vec3(i % 2 ? 9.0f : -9.0f, 2.0f, -10.0f + 4.0f * (i / 2)), Vec3(4, 4 + i % 3, 3),
            {0.9f, 0.8f - 0.05f * (i % 4), 0.7f, 1});
  }
  for (int i = 0; i < 24; ++i) {
    const Vec3 base(i % 2 ? 5.5f : -5.5f, 0, -12.0f + 2.0f * (i / 2));
    AddMesh(scene, "Trunk", MeshPrimitive::Cylinder, base + Vec3(0, 0.5f, 0),
            Vec3(0.3f, 0.5f, 0.3f), {0.5f, 0.35f, 0.2f, 1});
    AddMesh(scene, "Crown", MeshPrimitive::Sphere, base + Vec3(0, 1.6f, 0), Vec3(1.4f),
            {0.2f, 0.6f, 0.3f, 1});
  }
  for (int i = 0; i < 30; ++i) {
    AddMesh(scene, "Crate", i % 3 ? MeshPrimitive::Box : MeshPrimitive::Cylinder,
            Vec3(-3.0f + (i % 6) * 1.2f, 0.4f, 6.0f + (i / 6) * 1.5f), Vec3(0.8f),
            {0.85f, 0.55f, 0.25f, 1});
  }
  for (int i = 0; i < 10; ++i) {
    const Vec3 p(-2.0f + (i % 5), 0, 2.0f + (i / 5));
    AddMesh(scene, "Body", MeshPrimitive::Capsule, p + Vec3(0, 0.6f, 0), Vec3(0.4f, 0.4f, 0.4f),
            {0.2f, 0.5f, 1.0f, 1})
        .SetColor("_SColor", Color{0.1f, 0.2f, 0.5f, 1});
    AddMesh(scene, "Head", MeshPrimitive::Sphere, p + Vec3(0, 1.25f, 0), Vec3(0.35f),
            {1.0f, 0.85f, 0.7f, 1});
  }
  AddMesh(scene, "Hero", MeshPrimitive::Capsule, Vec3(0, 0.6f, -4), Vec3(0.45f),
          {1, 0.3f, 0.3f, 1});
  MeshRenderer& ball = AddMesh(scene, "Wrecking Ball", MeshPrimitive::Sphere, Vec3(4, 2, 0),
                               Vec3(1.5f), {0.2f, 0.2f, 0.2f, 1});
  auto& trail = ball.Owner().AddComponent<TrailRenderer>();
  trail.time = 1.0f;
  auto& line = scene.CreateObject("Rescue Line").AddComponent<LineRenderer>();
  for (int i = 0; i <= 14; ++i) {
    const float t = static_cast<float>(i) / 14.0f;
    line.positions.push_back(Vec3(std::sin(t * 3.14f) * 2.0f, 0.05f, -4.0f + 8.0f * t));
  }
  auto& sparks = scene.CreateObject("Sparks").AddComponent<ParticleSystem>();
  sparks.rateOverTime = 300.0f;
  sparks.startLifetime = 1.0f;
  sparks.maxParticles = 300;

  SceneObject& canvasObject = scene.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  for (int i = 0; i < 8; ++i) {
    SceneObject& panel = scene.CreateObject("Panel", &canvasObject);
    auto& rect = panel.AddComponent<RectTransform>();
    rect.anchoredPosition = Vec2(0, -700.0f + 200.0f * i);
    rect.size = Vec2(800, 150);
    panel.AddComponent<Image>().cornerRadius = 40.0f;
    SceneObject& label = scene.CreateObject("Label", &panel);
    auto& labelRect = label.AddComponent<RectTransform>();
    labelRect.anchorMin = Vec2(0);
    labelRect.anchorMax = Vec2(1);
    labelRect.size = Vec2(0);
    auto& text = label.AddComponent<Text>();
    text.text = "LEVEL COMPLETE " + std::to_string(i);
    text.color = Color{0.1f, 0.1f, 0.2f, 1};
  }
  SceneObject& bar = scene.CreateObject("Bar", &canvasObject);
  bar.AddComponent<RectTransform>().size = Vec2(700, 50);
  bar.AddComponent<ProgressBar>().value = 0.4f;
}

/// The renderer's whole frame for a level-sized scene at 540x960, headless on the machine's
/// software rasteriser, waited for as the headless host waits (one frame in flight); the engine's
/// other stages are not included.
void BM_RenderLevel540x960(benchmark::State& state) {
  const int samples = static_cast<int>(state.range(0));
  HeadlessHost host(540, 960, samples);
  auto engine = MakeEngine();
  RendererConfig config;
  config.assetsDir = RL_ASSETS_DIR;
  Renderer& renderer = engine->GetSystem<Renderer>(config);
  renderer.SetTarget(host.Framebuffer(), 540, 960);
  Scene& scene = engine->CreateScene("Level");
  BuildLevel(scene);
  engine->RunFrames(60);  // particles and the trail reach their steady count
  for (auto _ : state) {
    renderer.Render(&scene);
    host.Present();
  }
  CountFrame(state, renderer.LastFrameStats());
}
BENCHMARK(BM_RenderLevel540x960)->Arg(4)->Arg(1)->ArgName("samples")->Unit(benchmark::kMillisecond);

/// The renderer's frame for the shipped game itself: the main scene with its first level loaded,
/// the overlay shown, 300 frames in.
void BM_RenderGameFrame540x960(benchmark::State& state) {
  HeadlessHost host(540, 960, 1);
  MainSceneGame game(host, "rescue-line-bench-game");
  for (auto _ : state) {
    game.renderer->Render(game.engine.ActiveScene());
    host.Present();
  }
  CountFrame(state, game.renderer->LastFrameStats());
}
BENCHMARK(BM_RenderGameFrame540x960)->Unit(benchmark::kMillisecond);

/// The renderer's frame for the shipped game's heaviest level two seconds after the tap (the blast
/// growing, people thrown, particles), drawn again and again, waited for as the headless host
/// waits. Run with LP_NUM_THREADS=0 for the cost of the frame on one core; its height is 16/9 of
/// its width. Timed by the wall clock, which the per-pixel figure divides too: with llvmpipe's
/// threads the calling thread's CPU time is a fraction of the frame's.
void BM_RenderLevel6Frame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = width * 16 / 9;
  bench::ShippedLevel game(6, width, height);
  while (game.Frame() < bench::ShippedLevel::kTapFrame + 120) game.Tick();
  for (auto _ : state) {
    game.renderer->Render(game.engine.ActiveScene());
    game.host.Present();
  }
  CountFrame(state, game.renderer->LastFrameStats());
  state.counters["perPixel"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * width * height,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// On a machine shared with other work, the least of a few repetitions is the steadiest figure:
// --benchmark_repetitions=5 reports it as _min.
BENCHMARK(BM_RenderLevel6Frame)
    ->Arg(540)
    ->Arg(1080)
    ->ArgName("width")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", [](const std::vector<double>& v) {
      return *std::min_element(v.begin(), v.end());
    });

/// Level 6's frame of BM_RenderLevel6Frame at 540 x 960, with its world replaced by each of the
/// world sets in turn: what each set's scenery costs, in time and in draw calls.
void BM_RenderLevel6InWorld540x960(benchmark::State& state) {
  static constexpr const char* kWorlds[] = {"Street", "Park",         "CrateYard",
                                            "Beach",  "BuildingSite", "SnowTown"};
  const char* name = kWorlds[state.range(0)];
  bench::ShippedLevel game(6, 540, 960);
  while (game.Frame() < bench::ShippedLevel::kTapFrame + 120) game.Tick();
  Scene& scene = *game.engine.ActiveScene();
  SceneObject* old = scene.Find("AccidentLevel6/World");
  if (old == nullptr) {
    state.SkipWithError("level 6 has no World");
    return;
  }
  SceneObject* level = old->Parent();
  const Quat turn = old->GetTransform().LocalRotation();
  scene.Destroy(*old);
  auto world = game.engine.GetResources().Load(std::string("prefabs/worlds/") + name);
  SceneObject& copy = scene.Instantiate(world->Root(), level);
  copy.GetTransform().SetLocalRotation(turn);
  game.Tick();
  for (auto _ : state) {
    game.renderer->Render(game.engine.ActiveScene());
    game.host.Present();
  }
  CountFrame(state, game.renderer->LastFrameStats());
  state.SetLabel(name);
}
BENCHMARK(BM_RenderLevel6InWorld540x960)
    ->DenseRange(0, 5)
    ->ArgName("world")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// The shipped first level's frame with its world (the scenery set around the play area) and,
/// in the same run, with the world switched off: what the scenery costs per frame.
void BM_RenderShippedLevelWorld540x960(benchmark::State& state) {
  const bool withWorld = state.range(0) != 0;
  HeadlessHost host(540, 960, 1);
  MainSceneGame game(host, "rescue-line-bench-world");
  SceneObject* world = game.engine.ActiveScene()->Find("AccidentLevel1/World");
  if (world == nullptr) {
    state.SkipWithError("the first level has no World");
    return;
  }
  world->SetActive(withWorld);
  game.engine.RunFrames(1);
  for (auto _ : state) {
    game.renderer->Render(game.engine.ActiveScene());
    host.Present();
  }
  CountFrame(state, game.renderer->LastFrameStats());
}
BENCHMARK(BM_RenderShippedLevelWorld540x960)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("world")
    ->Unit(benchmark::kMillisecond);

/// From nothing to the first rendered frame of the real game, as `rescue-line --headless
/// --frames 1` does it: EGL context, engine, shaders, glyph atlas, the boot scene, one frame.
void BM_StartupToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    app::Options options;
    options.headless = true;
    options.frames = 1;
    options.dataDir = std::filesystem::temp_directory_path() / "rescue-line-bench";
    app::RunHooks hooks;
    hooks.printToStandardOutput = false;
    const app::RunResult result = app::RunGame(options, hooks);
    if (result.exitCode != 0) state.SkipWithError(result.error.c_str());
  }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace rl

BENCHMARK_MAIN();
