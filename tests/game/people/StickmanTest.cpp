/*
 * Checks how a Stickman falls, changes colour, finds the ground and gets its once-a-second call.
 * The knock-over and colour tests use the shipped blue prefab in a BlueScene, where tagged balls
 * fly at the figure and the animator's isFalling bool shows the outcome. The other two put a bare
 * CountingStickman into a scene of their own, so that ground, layers and frame length can be
 * chosen exactly.
 */
#include <gtest/gtest.h>

#include "game/RegisterGame.h"
#include "game/people/Stickman.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TemplateRef.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

using game::Stickman;
using game::StickmanBlue;

/// A figure kind that notes the game time of each once-a-second call.
class CountingStickman final : public Stickman {
  RL_BEHAVIOUR(CountingStickman, Stickman)
 public:
  std::vector<double> calls;
  // Goes up with each Move call; the last test expects one call a frame.
  int moves = 0;

 protected:
  void Move() override { ++moves; }
  void UpdateEverySecond() override { calls.push_back(GetEngine().GetTime().Elapsed()); }
};
RL_DEFINE_BEHAVIOUR(CountingStickman)

/// The shipped blue figure on the ground, frames of 0.02 s.
struct BlueScene {
  TestEngine t{0.02f};
  Scene* scene = nullptr;
  SceneObject* figure = nullptr;
  StickmanBlue* blue = nullptr;
  Animator* animator = nullptr;

  BlueScene() {
    // Comes before the prefab is instantiated below, since that prefab carries a game behaviour,
    // StickmanBlue.
    game::RegisterGameBehaviours(t.engine->Registry());
    scene = &t.NewScene();
    SceneObject& ground = scene->CreateObject("Ground");
    // The box is one unit high, so a centre at -0.5 puts its top at y = 0, where the figure
    // stands.
    ground.GetTransform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<BoxCollider>().SetSize(Vec3(20.0f, 1.0f, 20.0f));
    figure =
        &scene->Instantiate(t.engine->GetResources().Load("prefabs/people/StickmanBlue")->Root());
    blue = figure->GetComponent<StickmanBlue>();
    animator = figure->GetComponent<Animator>();
  }

  /// Drops a small ball with the tag through the figure's middle.
  SceneObject& Ball(const char* tag, float x = 0.0f) {
    SceneObject& ball = scene->CreateObject("Ball");
    ball.SetTag(tag);
    // From z = -1 at 5 units a second the ball needs 0.2 s, or 10 frames, to reach the figure's
    // middle, so the 30 frames the tests wait are enough. Without gravity it keeps its height of
    // 1.
    ball.GetTransform().SetPosition(Vec3(x, 1.0f, -1.0f));
    ball.AddComponent<SphereCollider>().SetRadius(0.1f);
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity(Vec3(0.0f, 0.0f, 5.0f));
    return ball;
  }
};

TEST(Stickman, ABallKnocksTheBlueFigureOverUntilTheFallIsEnded) {
  BlueScene s;
  ASSERT_NE(s.blue, nullptr);
  ASSERT_NE(s.animator, nullptr);
  EXPECT_NE(s.blue->GetCapsuleCollider(), nullptr);
  EXPECT_GE(s.blue->Rigidbodies().size(), 11u);
  s.t.Frames(5);

  // The same kind of ball under another tag comes first, to show that the tag decides and not the
  // contact alone.
  s.Ball("Untagged");
  s.t.Frames(30);
  EXPECT_FALSE(s.animator->GetBool("isFalling"));

  s.Ball("Ball", 0.05f);
  s.t.Frames(30);
  EXPECT_TRUE(s.animator->GetBool("isFalling"));
  EXPECT_EQ(s.animator->CurrentState(), "Fall");
  s.t.Frames(50);  // the wake-up wait is over, and the figure still lies
  EXPECT_TRUE(s.animator->GetBool("isFalling"));

  s.Ball("Ball", -0.05f);  // a second ball while falling: still falling
  s.t.Frames(30);
  EXPECT_TRUE(s.animator->GetBool("isFalling"));

  // The fall has outlasted every wait so far; this call is what ends it, and one frame later the
  // animator is back in Idle.
  s.blue->EnableCollider();
  s.t.Frames(1);
  EXPECT_FALSE(s.animator->GetBool("isFalling"));
  EXPECT_EQ(s.animator->CurrentState(), "Idle");
  EXPECT_TRUE(s.blue->GetCapsuleCollider()->Enabled());
}

TEST(Stickman, TurningRedSetsTheBodyColourOnceAndForAll) {
  BlueScene s;
  auto* body = s.figure->GetComponentInChildren<SkinnedMeshRenderer>();
  ASSERT_NE(body, nullptr);
  const Color red{173.0f / 255.0f, 30.0f / 255.0f, 46.0f / 255.0f, 1.0f};
  // The second pass calls it on a figure that is already red, which must leave the flag and the
  // colour as they are.
  for (int i = 0; i < 2; ++i) {
    s.blue->TransformToRed();
    EXPECT_TRUE(s.blue->transformedToRed);
    EXPECT_EQ(body->GetColor("_Color"), red);
  }
}

TEST(Stickman, GroundedOnlyWithGroundOfItsLayersWithinHalfAUnit) {
  struct Case {
    float groundTop;
    int layer;
    bool grounded;
  };
  // The figure stays at y = 0: a top at -0.3 is within half a unit and one at -0.7 is not. Layer 5
  // is outside the mask set below, so it fails at a height that passes for layers 0 and 3.
  const Case cases[] = {{-0.3f, 0, true}, {-0.7f, 0, false}, {-0.3f, 5, false}, {-0.3f, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.groundTop << " layer " << c.layer);
    TestEngine t{0.02f};
    Scene& scene = t.NewScene();
    SceneObject& ground = scene.CreateObject("Ground");
    ground.SetLayer(c.layer);
    // The collider keeps its default size, taken here as one unit high: a top of -0.3 needs a
    // centre at -0.8.
    ground.GetTransform().SetPosition(Vec3(0.0f, c.groundTop - 0.5f, 0.0f));
    ground.AddComponent<BoxCollider>();
    auto& figure = scene.CreateObject("Figure").AddComponent<CountingStickman>();
    figure.groundLayer = LayerBit(0) | LayerBit(3);
    t.Frames(2);
    EXPECT_EQ(figure.IsGrounded(), c.grounded);
  }
}

TEST(Stickman, TheOnceASecondHookRunsAtEachWholeSecondOfGameTime) {
  TestEngine t{0.3f};
  Scene& scene = t.NewScene();
  auto& figure = scene.CreateObject("Figure").AddComponent<CountingStickman>();
  t.Frames(10);  // frames end at 0.3, 0.6, ... 3.0 s
  EXPECT_EQ(figure.moves, 10);
  ASSERT_EQ(figure.calls.size(), 3u);
  // The first frame at or past 1 s ends at 1.2, past 2 s at 2.1, and the last one at 3.0. Waiting
  // a full second after each call would give 2.4 for the second, so this pins the calls to whole
  // seconds of the clock.
  EXPECT_NEAR(figure.calls[0], 1.2, 1e-6);
  EXPECT_NEAR(figure.calls[1], 2.1, 1e-6);
  EXPECT_NEAR(figure.calls[2], 3.0, 1e-6);
}

}  // namespace
}  // namespace rl::test
