// The win's and the failure's effects belong to the level that earned them: each comes once per
// start of the level, and the next level, or the same one restarted, opens on its home screen
// without them.

#include <gtest/gtest.h>

#include <algorithm>

#include "game/levels/CameraShaker.h"
#include "platform/camera/CameraNoise.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/ScreenFlash.h"
#include "tests/support/ShippedGame.h"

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

/// Whether a flash or a shake is still on the screen: the overlay's flash not yet faded, or the
/// main camera's noise above its idle gain (at idle it adds nothing to the view).
std::string Unsettled(Scene& scene) {
  std::string what;
  if (const auto* flash = scene.FindObjectOfType<ScreenFlash>(); flash->Opacity() > 0.0f) {
    what += "a flash at opacity " + std::to_string(flash->Opacity()) + " ";
  }
  const auto* shaker = scene.FindObjectOfType<game::CameraShaker>();
  if (const auto* noise = shaker->GetComponent<CameraNoise>();
      noise->amplitudeGain != shaker->IdleAmplitude) {
    what += "a shake at gain " + std::to_string(noise->amplitudeGain);
  }
  return what;
}

/// Counts the copies of an effect that appear at the scene's root, looked for every frame.
struct CopiesSeen {
  explicit CopiesSeen(const char* effect) : name(effect) {}
  void Look(const Scene& scene) {
    for (const auto& root : scene.Roots()) {
      if (root->Name() != name || std::ranges::any_of(seen, [&](const Ref<SceneObject>& r) {
            return r.Get() == root.get();
          })) {
        continue;
      }
      seen.emplace_back(root.get());
    }
  }
  int Count() const { return static_cast<int>(seen.size()); }
  std::string name;
  std::vector<Ref<SceneObject>> seen;
};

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
    EXPECT_EQ(Unsettled(scene), "") << "on the frame of the press";
    l.Frame();
    EXPECT_EQ(Unsettled(scene), "") << "on the next frame";
    EXPECT_EQ(scene.Find("Confetti"), nullptr);
    for (int second = 0; second < 4; ++second) {
      l.Wait(1.0f);
      EXPECT_EQ(LeftoverParticles(scene), 0) << second + 1 << " s after the press";
    }
  }
}

// The ally manager reports the win every few frames while the panel waits for NEXT, and every
// person or hero the accident touches reports a death: the celebration and the crash come once,
// and only a new start of the level earns the next one.
TEST(GameEventFeedback, EachWinAndEachFailureIsAnsweredOncePerStartOfTheLevel) {
  struct Case {
    const char* name;
    bool win;
    const char* effect;
  };
  const Case cases[] = {{"won", true, "Confetti"}, {"failed", false, "Crash"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShippedLevel l(1);
    Scene& scene = l.t.CurrentScene();
    CopiesSeen copies(c.effect);
    const auto play = [&] {
      l.Start();
      ASSERT_TRUE(
          l.RunUntil(8.0f, [] { return ShippedLevel::Game().floatingJoystick->Enabled(); }));
      l.Wait(1.5f);
      const float offset = l.BendThroughAllies();
      l.BendAndRun(c.win ? offset : -offset);
      ASSERT_TRUE(l.RunUntil(10.0f, [&] {
        copies.Look(scene);
        return c.win ? ShippedLevel::Game().IsLevelCompleted()
                     : ShippedLevel::Game().IsLevelFailed();
      }));
      // Longer than the copies live, so a repeat would show as a second one.
      l.RunUntil(4.0f, [&] {
        copies.Look(scene);
        return false;
      });
    };
    play();
    EXPECT_EQ(copies.Count(), 1) << "over the panel's first four seconds";
    if (!c.win) {
      l.Press("RestartButton");
      play();
      EXPECT_EQ(copies.Count(), 2) << "the retry's own failure";
    }
  }
}

}  // namespace
}  // namespace rl::test
