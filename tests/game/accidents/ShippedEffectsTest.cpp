// Every shipped effect with particles, set off where an accident would: its particles are born at
// the effect, fall (or rise) as its gravity says, fade towards their end colour and are gone
// once the effect has run its course.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/RegisterGame.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

class ShippedEffect : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedEffect, ParticlesAreBornAtTheEffectFallAsTheirGravitySaysAndFadeOut) {
  constexpr float kFrame = 1.0f / 60.0f;
  TestEngine t(kFrame);
  game::RegisterGameBehaviours(t.engine->Registry());
  Scene& scene = t.NewScene();
  const Vec3 at(3.0f, 1.0f, -2.0f);
  auto prefab = t.engine->GetResources().Load(GetParam());
  SceneObject& effect = scene.Instantiate(prefab->Root(), at, Quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Held weakly: an effect that times out takes its systems with it.
  std::vector<Ref<ParticleSystem>> systems;
  for (ParticleSystem* p : effect.GetComponentsInChildren<ParticleSystem>()) {
    p->Play(false);
    systems.emplace_back(p);
  }
  ASSERT_FALSE(systems.empty());
  float longest = 0.0f;
  for (const Ref<ParticleSystem>& p : systems) {
    ASSERT_FALSE(p->looping) << "an effect copy must end by itself";
    longest = std::max(longest, p->duration + p->startLifetime);
  }
  int seen = 0, nearEnd = 0;
  for (float time = 0.0f; time < longest + 0.2f; time += kFrame) {
    t.Frames(1);
    for (const Ref<ParticleSystem>& p : systems) {
      if (!p || p->Owner().IsDestroyPending()) continue;
      const Vec3 origin = p->GetTransform().Position();
      for (const ParticleSystem::Particle& particle : p->Particles()) {
        ++seen;
        const float age = particle.age;
        // Thrown at startSpeed within the cone, then pulled by gravity alone (stepped a frame at a
        // time, which may carry it up to twice the exact fall).
        const float reach =
            p->shapeRadius + p->startSpeed * age + std::abs(p->gravity) * age * age + 0.01f;
        ASSERT_LE(glm::length(particle.position - origin), reach)
            << p->Owner().Name() << ": a particle " << age << " s old is off its effect";
        ASSERT_LE(particle.velocity.y, p->startSpeed - p->gravity * age + 1e-3f)
            << p->Owner().Name() << ": gravity " << p->gravity << " pulls the wrong way";
        ASSERT_GE(particle.velocity.y, -p->startSpeed - p->gravity * age - 1e-3f)
            << p->Owner().Name() << ": gravity " << p->gravity << " pulls the wrong way";
        if (age > 0.9f * particle.lifetime) {
          ++nearEnd;
          const float span = std::abs(p->startColor.a - p->endColor.a);
          EXPECT_NEAR(p->ColorOf(particle).a, p->endColor.a, 0.15f * span + 1e-3f)
              << p->Owner().Name() << ": a particle at the end of its life has not faded";
        }
      }
    }
  }
  EXPECT_GT(seen, 0) << "the effect showed no particle";
  EXPECT_GT(nearEnd, 0) << "no particle lived to the end of its life";
  for (const Ref<ParticleSystem>& p : systems) {
    if (p && !p->Owner().IsDestroyPending()) {
      EXPECT_EQ(p->ParticleCount(), 0) << p->Owner().Name();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Prefabs, ShippedEffect,
                         ::testing::Values("prefabs/accidents/Dust", "prefabs/accidents/DustCloud",
                                           "prefabs/accidents/Explosion",
                                           "prefabs/accidents/Sparks", "prefabs/feedback/Confetti",
                                           "prefabs/obstacles/BarrelExplosion"),
                         [](const ::testing::TestParamInfo<const char*>& prefab) {
                           std::string name = prefab.param;
                           return name.substr(name.rfind('/') + 1);
                         });

}  // namespace
}  // namespace rl::test
