/*
 * Loads the shipped hero and ally prefabs into a new scene, checks what the hero's controller
 * found on its own object, then moves the hero up to the ally and checks the pick-up.
 */
#include <gtest/gtest.h>

#include "game/RegisterGame.h"
#include "game/hero/PlayerController.h"
#include "game/people/Ally.h"
#include "platform/animation/Animator.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/render/TrailRenderer.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

// The shipped hero walking into the shipped ally grabs it through their trigger volumes, with
// his own animator and trail found.
TEST(HeroPrefab, TheShippedHeroPicksUpTheShippedAlly) {
  TestEngine t;
  game::RegisterGameBehaviours(t.engine->Registry());
  Scene& scene = t.NewScene();
  Resources& resources = t.engine->GetResources();
  SceneObject& people = scene.CreateObject("People");
  SceneObject& ally = scene.Instantiate(resources.Load("prefabs/people/Ally")->Root(),
                                        Vec3(0, 0, 3), Quat(1, 0, 0, 0), &people);
  SceneObject& heroObject = scene.Instantiate(resources.Load("prefabs/people/Hero")->Root());
  auto& hero = *heroObject.GetComponent<game::PlayerController>();
  ASSERT_NE(hero.animator.Get(), nullptr);
  ASSERT_NE(hero.trail.Get(), nullptr);
  EXPECT_EQ(hero.trail.Get(), heroObject.GetComponent<TrailRenderer>());
  EXPECT_GT(hero.pathDuration, 0.0f);
  // At the starting distance nothing may be held, so the grab checked further down has to come
  // from the move.
  t.Frames(2);
  EXPECT_TRUE(hero.currentHeldEnemies.empty());

  // This leaves the hero half a unit short of the ally at z = 3.
  heroObject.GetTransform().SetPosition(Vec3(0, 0, 2.5f));
  t.Frames(2);
  ASSERT_EQ(hero.currentHeldEnemies.size(), 1u);
  EXPECT_EQ(hero.currentHeldEnemies[0].Get(), &ally);
  // The grab moves the ally from People to the hero, and allyParent keeps the parent it had
  // before.
  EXPECT_EQ(ally.Parent(), &heroObject);
  EXPECT_EQ(hero.allyParent.Get(), &people);
}

}  // namespace
}  // namespace rl::test
