#include <benchmark/benchmark.h>

#include "game/RegisterGame.h"
#include "game/people/RagdollSwitch.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/TemplateRef.h"
#include "platform/physics/BoxCollider.h"

namespace rl {
namespace {

/// One whole frame (0.02 s, with its physics step) of six shipped humanoid bodies lying limp on
/// the ground, and the same six bodies while they blend back to their animation.
void RagdollFrames(benchmark::State& state, bool blending) {
  EngineConfig config;
  config.assetsDir = RL_ASSETS_DIR;
  config.clock = std::make_unique<ManualClock>(0.02f);
  Engine engine(std::move(config));
  game::RegisterGameBehaviours(engine.Registry());
  Scene& scene = engine.CreateScene("Bench");
  SceneObject& ground = scene.CreateObject("Ground");
  ground.GetTransform().SetPosition(Vec3(0.0f, 4.4f, 0.0f));
  ground.AddComponent<BoxCollider>().SetSize(Vec3(40.0f, 1.0f, 40.0f));
  auto prefab = engine.GetResources().Load("prefabs/people/HumanoidRig");
  std::vector<game::RagdollHelper*> bodies;
  for (int i = 0; i < 6; ++i) {
    SceneObject& body =
        scene.Instantiate(prefab->Root(), Vec3(i * 2.0f, 4.9f, 0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    bodies.push_back(body.GetComponent<game::RagdollHelper>());
  }
  engine.RunFrames(2);
  for (auto* b : bodies) b->SetRagdolled(true);
  engine.RunFrames(100);
  int frames = 0;
  for (auto _ : state) {
    if (blending && frames++ % 25 == 0) {
      // Down and straight back up again every 0.5 s, so every measured frame blends.
      state.PauseTiming();
      for (auto* b : bodies) {
        if (b->State() == game::RagdollState::BlendToAnim) {
          while (b->State() != game::RagdollState::Animated) engine.RunFrames(1);
        }
        b->SetRagdolled(true);
        b->SetRagdolled(false);
      }
      state.ResumeTiming();
    }
    engine.RunFrames(1);
  }
}
void BM_FrameOf6LimpBodies(benchmark::State& state) {
  RagdollFrames(state, false);
}
void BM_FrameOf6BodiesBlendingBack(benchmark::State& state) {
  RagdollFrames(state, true);
}
BENCHMARK(BM_FrameOf6LimpBodies);
BENCHMARK(BM_FrameOf6BodiesBlendingBack);

}  // namespace
}  // namespace rl
