#include <benchmark/benchmark.h>

#include "game/sounds/SoundRecipes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "support/CountingAllocator.h"

namespace rl {
namespace {

std::unique_ptr<Engine> MakeEngine() {
  game::RegisterSoundRecipes();
  EngineConfig config;
  config.dataDir = std::filesystem::temp_directory_path();
  return std::make_unique<Engine>(std::move(config));
}

// What the first use of each sound costs: making all of them from their recipes.
void BM_SynthesiseEverySound(benchmark::State& state) {
  game::RegisterSoundRecipes();
  for (auto _ : state) {
    SoundLibrary library;
    for (const std::string& name : SoundLibrary::Names())
      benchmark::DoNotOptimize(library.Get(name));
  }
  state.counters["sounds"] = static_cast<double>(SoundLibrary::Names().size());
}
BENCHMARK(BM_SynthesiseEverySound)->Unit(benchmark::kMillisecond);

// One frame of 1/60 s with every voice busy (a loop following a moving object, the rest
// one-shots restarted as they end), its mix rendered by the loopback device: the audio stage's
// cost in a headless --audio-out run, and an upper bound of the work a sound device's mixer does
// per frame.
void BM_AudioFrameWithEveryVoiceBusy(benchmark::State& state) {
  auto engine = MakeEngine();
  Scene& scene = engine->CreateScene("Bench");
  SceneObject& camera = scene.CreateObject("Main Camera");
  camera.AddComponent<Camera>();
  camera.GetTransform().SetPosition(Vec3(0.0f, 5.0f, -15.0f));
  SceneObject& mover = scene.CreateObject("Ball");
  AudioSystem& audio = engine->GetSystem<AudioSystem>(*engine, AudioOutput::Loopback);
  audio.ReserveMix(60.0);  // real seconds: more than the 3000 frames take
  PlaySettings loop;
  loop.follow = &mover;
  SoundHandle rolling = audio.Play("Rolling", loop);
  const char* oneShots[] = {"Footstep", "PickUp", "Crash", "Explosion"};
  auto fill = [&] {
    for (int i = 0; audio.VoicesInUse() < AudioSystem::kVoices; ++i) {
      PlaySettings at;
      at.position = Vec3(static_cast<float>(i % 9) - 4.0f, 0.0f, static_cast<float>(i % 5));
      audio.Play(oneShots[i % 4], at);
    }
  };
  fill();
  // Past the frames in which the system makes the sounds ahead of their use.
  for (int i = 0; i < 30; ++i) {
    fill();
    engine->RunFrame();
  }
  const long before = test::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    mover.GetTransform().Translate(Vec3(0.05f, 0.0f, 0.0f));
    fill();
    engine->RunFrame();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(test::AllocationCount() - before) / static_cast<double>(frames);
  audio.Stop(rolling);
}
BENCHMARK(BM_AudioFrameWithEveryVoiceBusy)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
}  // namespace rl

BENCHMARK_MAIN();
