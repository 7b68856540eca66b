#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "game/RegisterGame.h"
#include "game/accidents/AccidentTrigger.h"
#include "game/common/GameEvent.h"
#include "game/common/PlayerPosition.h"
#include "game/flow/GameController.h"
#include "game/levels/LevelManager.h"
#include "game/path/CurvePathController.h"
#include "game/path/MathUtils.h"
#include "platform/core/AssetError.h"
#include "platform/input/Input.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Canvas.h"
#include "tests/support/TestEngine.h"

namespace rl::game {
namespace {

using Action = SwipeManager::SwipeAction;
using Position = PlayerPosition;

// The game controller and the level manager with the fixture level: point1 at the origin,
// point3 at (0, 0, 10), so the right of the line is +x and the handle rests at (0, 0, 5).
// A speed of a quarter scene unit per reference pixel keeps the bending steps exact.
struct RescueLine : ::testing::Test {
  test::TestEngine t{0.25f, RL_TEST_DATA_DIR};
  GameController* game = nullptr;
  LevelManager* levels = nullptr;
  CurvePathController* path = nullptr;

  void SetUp() override {
    RegisterGameBehaviours(t.engine->Registry());
    Scene& scene = t.NewScene("Game");
    levels = &scene.CreateObject("Levels").AddComponent<LevelManager>();
    game = &scene.CreateObject("Game").AddComponent<GameController>();
    t.Frames(2);
    path = levels->CurrentCurvePathController();
    ASSERT_NE(path, nullptr);
    path->speed = QuarterUnitPerPixel;
  }
  static constexpr float QuarterUnitPerPixel = CurvePathController::DragReferencePixels / 4.0f;
  void StartAndTrigger() {
    SwipeManager::OnSwipe.Raise(Action{Vec3(0.0f), 0.0f, true});  // the first report starts play
    levels->CurrentAccidentTrigger()->started = true;
  }
  Vec3 Handle() const { return path->Point2()->GetTransform().Position(); }
  static void Drag(float x, float pixels) {
    SwipeManager::OnSwipe.Raise(Action{Vec3(x, 0.0f, 0.0f), pixels, false});
  }
};

TEST_F(RescueLine, TheSampledListDependsOnSinglePrecisionSteps) {
  struct Case {
    int vertexCount;
    std::size_t points;
  };
  // The end points appear twice; 12 steps end on 0.99999988, 8 and 16 land on 1 exactly, and
  // 10 and 20 pass 1 before reaching it.
  // A count below 1 in level data samples as 1 rather than never ending.
  const Case cases[] = {{12, 15}, {1, 4}, {8, 11}, {16, 19}, {10, 12}, {20, 22}, {0, 4}, {-3, 4}};
  const Vec3 p1(0.0f), p3(0, 0, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vertexCount);
    path->vertexCount = c.vertexCount;
    t.Frames(1);
    const std::vector<Vec3>& list = path->GetPointListSnapshot();
    ASSERT_EQ(list.size(), c.points);
    EXPECT_EQ(list[0], p1);
    EXPECT_EQ(list[1], p1);
    EXPECT_EQ(list.back(), p3);
    const LineRenderer* line = path->lineRenderer.Get();
    EXPECT_EQ(line->positions, list);
  }
  // On a straight line of length 1 with the handle at rest a sample's z is its t.
  path->vertexCount = 12;
  path->Point3()->GetTransform().SetPosition(Vec3(0, 0, 1));
  path->ResetPoint2Position();
  t.Frames(1);
  const std::vector<Vec3>& list = path->GetPointListSnapshot();
  EXPECT_EQ(list[13].z, 0.99999988f);
  EXPECT_EQ(list[14], Vec3(0, 0, 1));
  path->vertexCount = 1;
  t.Frames(1);
  EXPECT_EQ(path->GetPointListSnapshot(),
            (std::vector<Vec3>{p1, p1, Vec3(0, 0, 1), Vec3(0, 0, 1)}));
}

// A count no float accumulation can finish (past 2^24 the step no longer moves t) ends all the
// same, and level data asking for more samples than a line needs is refused by name.
TEST_F(RescueLine, AHugeVertexCountEndsAndIsRefusedInLevelData) {
  for (int count : {(1 << 24) + 1, 2147483647}) {
    SCOPED_TRACE(count);
    path->vertexCount = count;
    t.Frames(1);
    EXPECT_EQ(path->GetPointListSnapshot().size(), 1024u + 3u) << "sampled as the largest count";
  }
  test::TempDir assets;
  std::filesystem::create_directories(assets.Path() / "levels");
  for (const char* value : {"5000", "2147483653", "0"}) {
    SCOPED_TRACE(value);
    std::ofstream(assets.Path() / "levels" / "Line.json")
        << R"({"objects": [{"name": "Path", "behaviours": [{"type": "CurvePathController",
             "fields": {"vertexCount": )"
        << value << "}}]}]}";
    Resources resources(assets.Path(), t.engine->Registry());
    try {
      resources.Load("levels/Line");
      ADD_FAILURE() << "loaded without an error";
    } catch (const AssetError& e) {
      EXPECT_EQ(e.file, "levels/Line.json");
      EXPECT_EQ(e.objectPath, "Path");
      EXPECT_EQ(e.field, "CurvePathController.vertexCount");
      EXPECT_TRUE(e.problem.starts_with(value)) << e.what();
    }
  }
}

TEST_F(RescueLine, TheLineStartsHiddenAndOnlyTheTwoOperationsShowOrHideIt) {
  LineRenderer* line = path->lineRenderer.Get();
  EXPECT_FALSE(line->Enabled());
  path->ActivateLine();
  EXPECT_TRUE(line->Enabled());
  path->DeactivateLine();
  EXPECT_FALSE(line->Enabled());
  EXPECT_EQ(path->defaultPosition, Vec3(0, 0, 5));
  EXPECT_EQ(path->relativeRight, Vec3(1, 0, 0));
  EXPECT_EQ(path->relativeLeft, Vec3(-1, 0, 0));
  EXPECT_EQ(path->currentVectorDirection, path->relativeRight);
}

TEST_F(RescueLine, DragsBendOnlyWhilePlayingAfterTheTrigger) {
  const Vec3 rest = Handle();
  Drag(1.0f, 2.0f);  // not started, trigger not fired
  EXPECT_EQ(Handle(), rest);
  SwipeManager::OnSwipe.Raise(Action{Vec3(0.0f), 0.0f, true});
  ASSERT_TRUE(game->IsLevelStarted());
  Drag(1.0f, 2.0f);  // started, but the accident has not reached its trigger
  EXPECT_EQ(Handle(), rest);
  levels->CurrentAccidentTrigger()->started = true;
  game->PauseGame();
  Drag(1.0f, 2.0f);
  EXPECT_EQ(Handle(), rest);
  game->UnpauseGame();
  Drag(0.0f, 2.0f);  // no sideways sign
  SwipeManager::OnSwipe.Raise(Action{Vec3(0.0f), 0.0f, true});
  EXPECT_EQ(Handle(), rest);
  Drag(0.3f, 2.0f);  // only the sign counts: 2 px x a quarter unit
  EXPECT_EQ(Handle(), rest + Vec3(0.5f, 0, 0));
  Drag(-0.9f, 2.0f);
  EXPECT_EQ(Handle(), rest);
  GameController::OnGameEvent.Raise(GameEvent::LevelCompleted);
  ASSERT_TRUE(game->IsLevelCompleted());
  Drag(1.0f, 2.0f);
  EXPECT_EQ(Handle(), rest);
}

TEST_F(RescueLine, AStepThatWouldReachTheLimitIsRefusedWhole) {
  StartAndTrigger();
  path->maxCurveDistance = 3.0f;
  for (int i = 0; i < 5; ++i) Drag(1.0f, 4.0f);  // steps of exactly 1 unit
  EXPECT_EQ(Handle(), Vec3(2, 0, 5));            // 3 would be exactly at the limit
  Drag(1.0f, 3.6f);                              // 0.9 more stays inside
  EXPECT_NEAR(Handle().x, 2.9f, 1e-6f);
}

TEST_F(RescueLine, TheDragDirectionFollowsTheHerosEnd) {
  StartAndTrigger();
  path->ChangeDirectionVector(Position::Point3);
  Drag(1.0f, 4.0f);
  EXPECT_EQ(Handle(), Vec3(-1, 0, 5));
  path->ChangeDirectionVector(Position::Point1);
  Drag(1.0f, 4.0f);
  Drag(1.0f, 4.0f);
  EXPECT_EQ(Handle(), Vec3(1, 0, 5));
}

TEST_F(RescueLine, TheRestPositionIsTheHorizontalMidpointAtTheHeightOfPointOne) {
  path->Point1()->GetTransform().SetPosition(Vec3(2, 2, 0));
  path->Point3()->GetTransform().SetPosition(Vec3(6, 6, 4));
  path->ResetPoint2Position();
  EXPECT_EQ(Handle(), Vec3(4, 2, 2));
  EXPECT_EQ(path->defaultPosition, Vec3(4, 2, 2));
}

TEST_F(RescueLine, EndsThatShareXAndZLeaveNoSideToBendTo) {
  path->Point3()->GetTransform().SetPosition(Vec3(0, 4, 0));
  levels->LoadLevel(1);  // a fresh copy; move its end before its first frame
  path = levels->CurrentCurvePathController();
  path->Point3()->GetTransform().SetPosition(Vec3(0, 4, 0));
  path->speed = QuarterUnitPerPixel;
  t.Frames(1);
  EXPECT_EQ(path->relativeRight, Vec3(0.0f));
  StartAndTrigger();
  const Vec3 rest = Handle();
  Drag(1.0f, 4.0f);
  EXPECT_EQ(Handle(), rest);
}

TEST_F(RescueLine, AReplacedLevelLeavesNoSwipeHandlerBehind) {
  const std::size_t before = SwipeManager::OnSwipe.SubscriberCount();
  levels->LoadLevel(1);
  t.Frames(2);
  EXPECT_EQ(SwipeManager::OnSwipe.SubscriberCount(), before);
  levels->CurrentCurvePathController()->speed = QuarterUnitPerPixel;
  StartAndTrigger();
  Drag(1.0f, 4.0f);  // reaches only the live line
  EXPECT_EQ(levels->CurrentCurvePathController()->Point2()->GetTransform().Position(),
            Vec3(1, 0, 5));
}

// One thumb movement through the real tracker on a canvas like the game's overlay: a press at
// 40% of the width, a steady drag to 60% over half a second, a rest and the release. Returns how
// far the handle moved sideways, in scene units.
float BendOfOneDrag(Vec2 screen, float framesPerSecond) {
  test::TestEngine t{1.0f / framesPerSecond, RL_TEST_DATA_DIR};
  RegisterGameBehaviours(t.engine->Registry());
  Input& input = t.engine->GetSystem<Input>();
  input.SetScreenSize(screen);
  Scene& scene = t.NewScene("Game");
  SceneObject& overlay = scene.CreateObject("Overlay");
  overlay.AddComponent<Canvas>().referenceResolution = Vec2(1080, 1920);
  overlay.AddComponent<SwipeManager>();
  auto& levels = scene.CreateObject("Levels").AddComponent<LevelManager>();
  scene.CreateObject("Game").AddComponent<GameController>();
  t.Frames(2);
  CurvePathController* path = levels.CurrentCurvePathController();
  path->speed = 1.2f;  // the shipped levels' value
  path->maxCurveDistance = 5.0f;

  const Vec2 from = screen * Vec2(0.4f, 0.5f);
  input.Push(InputEvent{InputEvent::Type::PointerDown, from});
  t.Frames(1);  // the tap starts the level
  levels.CurrentAccidentTrigger()->started = true;
  const float rest = path->Point2()->GetTransform().Position().x;
  const int frames = static_cast<int>(std::lround(framesPerSecond * 0.5f));
  for (int i = 1; i <= frames; ++i) {
    const float done = static_cast<float>(i) / static_cast<float>(frames);
    input.Push(InputEvent{InputEvent::Type::PointerMove, from + Vec2(screen.x * 0.2f * done, 0)});
    t.Frames(1);
  }
  t.Frames(2);
  input.Push(InputEvent{InputEvent::Type::PointerUp, from + Vec2(screen.x * 0.2f, 0)});
  t.Frames(1);
  return path->Point2()->GetTransform().Position().x - rest;
}

TEST(RescueLineFeel, TheSameThumbMovementBendsAlikeAtAnyFrameRateAndDensity) {
  // Tuned at 60 frames per second in a 540 x 960 window, where each window pixel of drag moved
  // the handle by speed x 1/60 s: a fifth of the width, 108 pixels, bends 2.16 units there.
  const float tuned = 108.0f * 1.2f / 60.0f;
  // A desktop window, and a phone of the same CSS size at 3 device pixels per CSS pixel.
  for (const Vec2 screen : {Vec2(540, 960), Vec2(1620, 2880)}) {
    for (const float framesPerSecond : {30.0f, 60.0f, 120.0f}) {
      SCOPED_TRACE(testing::Message()
                   << screen.x << " x " << screen.y << " at " << framesPerSecond << " fps");
      EXPECT_NEAR(BendOfOneDrag(screen, framesPerSecond), tuned, 1e-4f);
    }
  }
}

TEST(MathUtils, ClampAngleAndCustomNormalize) {
  EXPECT_FLOAT_EQ(MathUtils::ClampAngle(350, -10, 10), 350);
  EXPECT_FLOAT_EQ(MathUtils::ClampAngle(90, -10, 10), 10);
  EXPECT_FLOAT_EQ(MathUtils::ClampAngle(-30, -10, 10), -10);
  EXPECT_FLOAT_EQ(MathUtils::ClampAngle(200, -10, 10), 350);
  EXPECT_EQ(MathUtils::CustomNormalize(Vec3(3, 0, 4)), Vec3(0.6f, 0, 0.8f));
  EXPECT_EQ(MathUtils::CustomNormalize(Vec3(0.0f)), Vec3(0.0f));
  EXPECT_EQ(MathUtils::CustomNormalize(Vec3(1e-6f, 0, 0)), Vec3(0.0f));
}

}  // namespace
}  // namespace rl::game
