// The win's and the failure's effects belong to the level that earned them: the next level, or
// the same one restarted, opens on its home screen without them.

#include <gtest/gtest.h>

#include "ShippedGame.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"

namespace rl::test {
namespace {

/// Particles in the air from systems outside the live level: the effects copied at the scene's
/// root and the hero's own. What the level itself emits (a fuse's sparks) is its business.
int LeftoverParticles(Scene& scene) {
  const SceneObject* level = game::LevelManager::Instance->CurrentLevelInstance();
  int count = 0;
  for (const auto& root : scene.Roots()) {
    if (root.get() == level) continue;
    for (const ParticleSystem* p : root->GetComponentsInChildren<ParticleSystem>()) {
      if (p->IsActiveAndEnabled()) count += p->ParticleCount();
    }
  }
  return count;
}

// NEXT as soon as the panel shows, RESTART from the settings panel before it shows, and RETRY at
// once after a failure: each time the new start is free of the last one's effects, at once and
// for the seconds the confetti would otherwise still be falling.
TEST(GameEventFeedback, ALevelResetOpensTheHomeScreenWithoutTheLastPlaysEffects) {
  enum class Outcome { Won, Failed };
  struct Case {
    const char* name;
    Outcome outcome;
    std::vector<const char*> presses;
    int levelAfter;
  };
  const Case cases[] = {
      {"next", Outcome::Won, {"NextButton"}, 2},
      {"restart before the panel", Outcome::Won, {"SettingsButton", "RestartButton"}, 2},
      {"retry", Outcome::Failed, {"RestartButton"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShippedLevel l(1);
    Scene& scene = l.t.CurrentScene();
    if (c.outcome == Outcome::Won) {
      ASSERT_TRUE(l.Win());
      if (c.presses.front() == std::string("NextButton")) {
        ASSERT_TRUE(l.RunUntil(3.0f, [&] { return l.Shown("Overlay/EndLevelPanel"); }));
      } else {
        l.Wait(0.3f);
      }
      // The celebration itself is untouched while its level is still on the screen.
      EXPECT_GT(LeftoverParticles(scene), 20) << "confetti over the dancers";
    } else {
      // The line bent away from the people: the hero runs, and they are hit.
      l.Start();
      ASSERT_TRUE(
          l.RunUntil(8.0f, [] { return ShippedLevel::Game().floatingJoystick->Enabled(); }));
      l.Wait(1.5f);
      l.BendAndRun(-l.BendThroughAllies());
      ASSERT_TRUE(l.RunUntil(10.0f, [&] { return l.died.has_value(); }));
    }
    for (const char* button : c.presses) l.Press(button);

    ASSERT_EQ(l.levels->CurrentLevel(), c.levelAfter);
    ASSERT_TRUE(l.Shown("Overlay/SwipeHelpPanel")) << "the home screen";
    EXPECT_EQ(LeftoverParticles(scene), 0) << "on the frame of the press";
    EXPECT_EQ(scene.Find("Confetti"), nullptr);
    for (int second = 0; second < 4; ++second) {
      l.Wait(1.0f);
      EXPECT_EQ(LeftoverParticles(scene), 0) << second + 1 << " s after the press";
    }
  }
}

}  // namespace
}  // namespace rl::test
