#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "game/RegisterGame.h"
#include "game/accidents/AccidentTrigger.h"
#include "game/common/GameEvent.h"
#include "game/flow/GameController.h"
#include "game/levels/LevelManager.h"
#include "game/path/CurvePathController.h"
#include "game/path/MathUtils.h"
#include "platform/core/AssetError.h"
#include "platform/render/LineRenderer.h"
#include "support/TestEngine.h"

namespace rl::game {
namespace {

using Action = SwipeManager::SwipeAction;
using Position = PlayerController::PlayerPosition;

// The game controller and the level manager with the fixture level: point1 at the origin,
// point3 at (0, 0, 10), so the right of the line is +x and the handle rests at (0, 0, 5).
// Frames of a quarter second keep the bending steps exact.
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
    path->speed = 1.0f;  // scene units per pixel per second
  }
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
  Drag(0.3f, 2.0f);  // only the sign counts: 2 px x 1 x 0.25 s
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
  path->speed = 1.0f;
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
  levels->CurrentCurvePathController()->speed = 1.0f;
  StartAndTrigger();
  Drag(1.0f, 4.0f);  // reaches only the live line
  EXPECT_EQ(levels->CurrentCurvePathController()->Point2()->GetTransform().Position(),
            Vec3(1, 0, 5));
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
