#include <benchmark/benchmark.h>

#include <memory>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/animation/RegisterAnimation.h"
#include "platform/core/Engine.h"

namespace rl {
namespace {

/// A bare humanoid: one object per bone role, chained under the root.
SceneObject& MakeBody(Scene& scene, int index) {
  SceneObject& root = scene.CreateObject("Body" + std::to_string(index));
  SceneObject* parent = &root;
  for (std::size_t i = 0; i < kHumanBoneCount; ++i) {
    SceneObject& bone =
        scene.CreateObject(std::string(HumanBoneName(static_cast<HumanBone>(i))), parent);
    bone.GetTransform().SetLocalPosition(Vec3(0.0f, 0.1f, 0.0f));
    if (i < 4) parent = &bone;  // a spine, then limbs hanging off the neck
  }
  root.AddComponent<HumanoidRig>();
  return root;
}

/// One animation stage of 20 people (more than a level holds) on the shipped humanoid
/// controller, half of them running and all of them in the middle of an endless cross-fade.
void BM_AnimationStepOf20Bodies(benchmark::State& state) {
  EngineConfig config;
  config.assetsDir = RL_ASSETS_DIR;
  Engine engine(std::move(config));
  RegisterAnimationBehaviours(engine.Registry());
  Scene& scene = engine.CreateScene("Bench");
  std::vector<Animator*> animators;
  for (int i = 0; i < 20; ++i) {
    SceneObject& body = MakeBody(scene, i);
    auto animator = std::make_unique<Animator>();
    animator->controller = "animations/Humanoid";
    animators.push_back(static_cast<Animator*>(&body.AddBehaviour(std::move(animator))));
  }
  AnimationSystem& system = *scene.FindSystem<AnimationSystem>();
  for (Animator* a : animators) a->Step(0.016f);
  for (std::size_t i = 0; i < animators.size(); i += 2) animators[i]->SetBool("IsRunning", true);
  int frame = 0;
  for (auto _ : state) {
    // Flip the run flag every 4 frames (0.064 s), inside the 0.15 s fade: the fade never ends.
    if (frame++ % 4 == 0) {
      for (Animator* a : animators) a->SetBool("IsRunning", !a->GetBool("IsRunning"));
    }
    engine.GetTime().BeginFrame(0.016f);
    system.OnAnimationStep(scene);
  }
  if (animators[1]->FadeWeight() >= 1.0f) state.SkipWithError("the fade ended");
}
BENCHMARK(BM_AnimationStepOf20Bodies);

}  // namespace
}  // namespace rl
BENCHMARK_MAIN();
