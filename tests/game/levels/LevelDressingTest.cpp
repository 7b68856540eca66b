/*
 * Loads the shipped levels in turn into one scene and checks on each that the goal pad lies on the
 * SafeZone object, that the danger mark encloses the allies, and that one rendered frame keeps to
 * the draw-call limit. The camera rig, overlay and hero are created once and stay while LoadLevel
 * swaps the level beside them, so the measured frame holds their draw calls as well as the
 * level's.
 */
#include "game/levels/LevelDressing.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/RegisterGame.h"
#include "game/levels/LevelManager.h"
#include "game/people/Ally.h"
#include "game/people/AllyManager.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/Input.h"
#include "platform/render/gl/Renderer.h"
#include "tests/support/TestEngine.h"

namespace rl::game {
namespace {

/// Every shipped level with the camera rig, the overlay and the hero, drawn headless on a
/// phone-sized screen: its world is there, marks the level's goal and danger, and the whole frame
/// stays within the draw-call budget.
TEST(LevelDressing, EveryShippedLevelMarksItsGoalAndDangerWithinTheDrawCallBudget) {
  constexpr int kWidth = 390, kHeight = 844;
  constexpr int kDrawCallBudget = 60;
  HeadlessHost host(kWidth, kHeight, 1);
  test::TestEngine t(1.0f / 60.0f, RL_ASSETS_DIR);
  RegisterGameBehaviours(t.engine->Registry());
  t.engine->GetSystem<Input>().SetScreenSize(Vec2(kWidth, kHeight));
  RendererConfig config;
  config.assetsDir = RL_ASSETS_DIR;
  Renderer& renderer = t.engine->GetSystem<Renderer>(config);
  renderer.SetTarget(host.Framebuffer(), kWidth, kHeight);
  Scene& scene = t.NewScene("MainScene");
  Resources& resources = t.engine->GetResources();
  auto& levels = scene.CreateObject("Levels").AddComponent<LevelManager>();
  scene.Instantiate(resources.Load("prefabs/CameraRig")->Root());
  scene.Instantiate(resources.Load("prefabs/ui/GameOverlay")->Root());
  scene.Instantiate(resources.Load("prefabs/people/Hero")->Root());
  // The loop below ends at this count, so without a floor here an assets folder with no templates
  // would pass with nothing checked.
  ASSERT_GE(levels.maxExistingLevelTemplate, 10);

  for (int n = 1; n <= levels.maxExistingLevelTemplate; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    ASSERT_TRUE(levels.LoadLevel(n));
    // The level replaced by LoadLevel is also removed in these frames, so the render below counts
    // one level and not two.
    t.Frames(2);  // the world's marks are placed on its first frame; the camera settles
    const SceneObject& level = *levels.CurrentLevelInstance();
    const auto* world = level.GetComponentInChildren<LevelDressing>();
    ASSERT_NE(world, nullptr) << "a level without a world";

    const SceneObject* zone = level.FindChild("SafeZone");
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(world->GoalPad(), nullptr);
    const Vec3 padAt = world->GoalPad()->GetTransform().Position();
    // Only x and z are compared, which leaves the pad free to lie at a height of its own.
    EXPECT_NEAR(padAt.x, zone->GetTransform().Position().x, 1e-3f);
    EXPECT_NEAR(padAt.z, zone->GetTransform().Position().z, 1e-3f);
    EXPECT_NEAR(world->GoalPad()->GetTransform().LossyScale().x,
                zone->GetTransform().LossyScale().x, 1e-3f)
        << "the pad covers the zone's footprint";

    ASSERT_NE(world->DangerZone(), nullptr);
    const Transform& mark = world->DangerZone()->GetTransform();
    for (const Ref<AllyController>& ally : level.GetComponentInChildren<AllyManager>()->allys) {
      // With y dropped this is a distance along the ground. The mark's x scale is taken as its
      // radius: at a scale of 6, each ally must stand less than 5.5 from the centre.
      Vec3 offset = ally->GetTransform().Position() - mark.Position();
      offset.y = 0.0f;
      EXPECT_LT(glm::length(offset), mark.LossyScale().x - 0.5f) << "every person inside the mark";
    }

    renderer.Render(&scene);
    EXPECT_LE(renderer.LastFrameStats().drawCalls, kDrawCallBudget);
  }
}

}  // namespace
}  // namespace rl::game
