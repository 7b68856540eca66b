#include <gtest/gtest.h>

#include "game/hero/HeroFixture.h"
#include "game/people/RagdollSwitch.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/ShippedGame.h"

namespace rl::test {
namespace {

using game::AllyController;
using game::GameController;
using game::GameEvent;

/// Counts the events of one kind on the game event bus while it lives.
struct EventCount {
  explicit EventCount(GameEvent kind)
      : id(GameController::OnGameEvent.Subscribe([this, kind](GameEvent e) {
          if (e == kind) ++count;
        })) {}
  ~EventCount() { GameController::OnGameEvent.Unsubscribe(id); }
  int count = 0;
  SubscriptionId id;
};

// Saving the last ally ends the slow motion and completes the level once, within frameInterval
// frames; the check repeats while all stay saved, but the level advances only once.
TEST(Allies, SavingEveryAllyCompletesTheLevelOnceAndEndsSlowMotion) {
  HeroFixture f(RL_TEST_DATA_DIR);
  f.StartLevel();
  f.time->SetTimescale(0.25f);
  EventCount completions(GameEvent::LevelCompleted);
  AllyController& near = f.Ally("Allies/Near");
  AllyController& far = f.Ally("Allies/Group/Far");
  ASSERT_EQ(f.levels->CurrentAllyManager()->allys.size(), 2u) << "descendants at any depth";

  near.SetSaved(false);
  EXPECT_EQ(near.Body()->GetMainColor(), (Color{0.9f, 0.5f, 0.1f, 1.0f})) << "false paints nothing";
  near.SetSaved(true);
  f.Frames(10);
  EXPECT_EQ(completions.count, 0);
  EXPECT_FALSE(f.controller->IsLevelCompleted());

  far.SetSaved(true);
  int frames = 0;
  while (completions.count == 0 && frames < 10) {
    f.Frames(1);
    ++frames;
  }
  EXPECT_LE(frames, 5);
  EXPECT_TRUE(f.controller->IsLevelCompleted());
  EXPECT_FLOAT_EQ(f.t.engine->GetTime().TimeScale(), 1.0f);
  EXPECT_TRUE(near.animator.Get() == nullptr);  // no animator in this level: nothing to dance

  f.Frames(20);
  EXPECT_EQ(completions.count, 5) << "again every 5 frames";
  EXPECT_EQ(GameController::PlayerData->currentLevel, 2) << "advanced once";
}

// In the shipped game the people of a won level dance.
TEST(Allies, ThePeopleOfAWonLevelDance) {
  ShippedLevel l(1);
  l.Start();
  const std::vector<AllyController*> allies = l.Allies();
  ASSERT_FALSE(allies.empty());
  for (AllyController* ally : allies) {
    ASSERT_NE(ally->animator.Get(), nullptr);
    EXPECT_FALSE(ally->animator->GetBool("IsDance"));
    ally->SetSaved(true);
  }
  ASSERT_TRUE(l.RunUntil(1.0f, [&] { return l.completed.has_value(); }));
  for (AllyController* ally : allies) EXPECT_TRUE(ally->animator->GetBool("IsDance"));
}

// The accident object meeting an ally: the body is thrown away from it, the level fails with
// one PlayerDie and the log line; after a completed level the contact does nothing.
TEST(Allies, TheAccidentObjectThrowsAnAllyAndFailsTheLevelUnlessItIsWon) {
  HeroFixture f(RL_TEST_DATA_DIR);
  f.StartLevel();
  LogCapture log(f.t.engine->GetLog());
  EventCount deaths(GameEvent::PlayerDie);
  AllyController& near = f.Ally("Allies/Near");
  SceneObject& hazard = f.Find("Hazard");

  hazard.GetTransform().SetPosition(near.GetTransform().Position() + Vec3(-0.5f, 0, 0));
  f.Frames(3);
  EXPECT_EQ(deaths.count, 1);
  EXPECT_EQ(log.Count("PlayerDie"), 1u);
  EXPECT_TRUE(f.controller->IsLevelPaused());
  EXPECT_GT(near.GetTransform().Position().x, 3.0f) << "thrown away from the hazard";

  // Reset: still again, back in place and colour after 0.1 s of game time.
  near.SetSaved(true);
  hazard.GetTransform().SetPosition(Vec3(30, 0, -30));
  // As the hero leaves a person: set down elsewhere, under another parent.
  AllyController& far = f.Ally("Allies/Group/Far");
  far.Owner().SetParent(&f.Find("Allies"), true);
  far.GetTransform().SetPosition(Vec3(0, 0, 9));
  f.controller->ResetLevel();
  f.Seconds(0.2f);
  const Vec3 home = near.GetTransform().Position();
  EXPECT_NEAR(glm::distance(home, Vec3(3, 0, 2)), 0.0f, 1e-3f);
  EXPECT_FALSE(near.Saved());
  EXPECT_EQ(far.Owner().Parent(), &f.Find("Allies/Group"));
  EXPECT_NEAR(glm::distance(far.GetTransform().Position(), Vec3(-3, 0, 2)), 0.0f, 1e-4f);
  EXPECT_EQ(near.Body()->GetMainColor(), (Color{0.9f, 0.5f, 0.1f, 1.0f}));
  f.Frames(10);
  EXPECT_NEAR(glm::distance(near.GetTransform().Position(), home), 0.0f, 1e-4f) << "kinematic";

  f.StartLevel();
  f.Ally("Allies/Near").SetSaved(true);
  far.SetSaved(true);
  f.Frames(5);
  ASSERT_TRUE(f.controller->IsLevelCompleted());
  hazard.GetTransform().SetPosition(near.GetTransform().Position());
  f.Frames(3);
  EXPECT_EQ(deaths.count, 1);
  EXPECT_EQ(log.Count("PlayerDie"), 1u);
}

// The step away from the hero: horizontal parts of the unit vector only, nothing when the hero
// stands on the ally, and nothing while the level is not running.
TEST(Allies, MoveALittleBitStepsAwayFromTheHero) {
  struct Case {
    const char* what;
    Vec3 hero;
    Vec3 expected;
    bool start;
  };
  const Case cases[] = {
      {"level height", Vec3(2, 0, 2), Vec3(4, 0, 2), true},
      {"hero one unit lower", Vec3(2, -1, 2), Vec3(3.0f + 0.70711f, 0, 2), true},
      {"hero on the ally", Vec3(3, 0, 2), Vec3(3, 0, 2), true},
      {"level not started", Vec3(2, 0, 2), Vec3(3, 0, 2), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeroFixture f(RL_TEST_DATA_DIR);
    if (c.start) f.StartLevel();
    f.time->SetTimescale(0.0f);  // the step runs on real time
    AllyController& near = f.Ally("Allies/Near");
    near.MoveALittleBit(c.hero);
    f.Seconds(0.3f);
    const Vec3 p = near.GetTransform().Position();
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
  }
}

// The shipped ally: a rigged body whose bones go limp and are thrown while its root stays, which
// stands again on a reset, and which dances on a win.
TEST(Allies, TheAllyPrefabGoesLimpAndIsThrownWhileItsRootStays) {
  TestEngine t;
  game::RegisterGameBehaviours(t.engine->Registry());
  Scene& scene = t.NewScene();
  SceneObject& ally =
      scene.Instantiate(t.engine->GetResources().Load("prefabs/people/Ally")->Root());
  auto& controller = *ally.GetComponent<AllyController>();
  ASSERT_NE(controller.animator.Get(), nullptr);
  ASSERT_NE(controller.ragdollHelper.Get(), nullptr);
  ASSERT_NE(controller.Body(), nullptr);
  ASSERT_GT(controller.rigidbodies.size(), 2u);
  for (const auto& body : controller.rigidbodies) EXPECT_TRUE(body->IsKinematic());
  EXPECT_EQ(ally.Tag(), "Enemy");
  t.Frames(2);

  SceneObject& hazard = scene.CreateObject("Hazard");
  hazard.SetTag("AccidentObject");
  hazard.GetTransform().SetPosition(Vec3(-0.6f, 1.0f, 0));
  hazard.AddComponent<Rigidbody>().SetKinematic(true);
  hazard.AddComponent<SphereCollider>().SetRadius(0.4f);
  t.Frames(2);
  EXPECT_TRUE(controller.ragdollHelper->Ragdolled());
  Rigidbody* root = ally.GetComponent<Rigidbody>();
  EXPECT_TRUE(root->IsKinematic());
  int thrown = 0;
  for (const auto& body : controller.rigidbodies) {
    if (body.Get() != root && !body->IsKinematic() && body->Velocity().x > 0.1f) ++thrown;
  }
  EXPECT_GT(thrown, 0) << "bones pushed away from the hazard";

  // A reset stands it up again: its bones held by the animator, no longer by physics.
  hazard.GetTransform().SetPosition(Vec3(30, 0, -30));
  t.Frames(30);
  controller.ResetToDefault();
  EXPECT_TRUE(controller.animator->Enabled());
  for (const auto& body : controller.rigidbodies) EXPECT_TRUE(body->IsKinematic());
  t.Frames(40);  // the blend back to animation lasts 0.55 s
  EXPECT_FALSE(controller.ragdollHelper->Ragdolled());

  controller.PlayVictoryAnimation();
  EXPECT_TRUE(controller.animator->GetBool("IsDance"));
}

}  // namespace
}  // namespace rl::test
