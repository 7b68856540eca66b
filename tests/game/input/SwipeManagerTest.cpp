/*
 * Plays mouse and touch strokes to the swipe trackers and checks their reports frame by frame. A
 * press gives a tap report of distance 0. After that a report comes only when the pointer is
 * further than a threshold from the last reported point, and that report makes the current
 * position the new starting point. The tests often clear the collected reports after the press, so
 * that only the drag is left to check.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/input/ButtonOnCanvas.h"
#include "game/input/NewSwipeManager.h"
#include "game/input/SwipeManager.h"
#include "platform/input/Input.h"
#include "tests/support/TestEngine.h"

namespace rl::game {
namespace {

using Type = InputEvent::Type;
using Action = SwipeManager::SwipeAction;

struct SwipeFixture : ::testing::Test {
  test::TestEngine t;
  SwipeManager* tracker = nullptr;
  std::vector<Action> reports;
  SubscriptionId subscription = 0;

  void SetUp() override {
    Scene& scene = t.NewScene();
    // This tracker has no canvas above it, so distances in the tests of this fixture are plain
    // screen pixels.
    tracker = &scene.CreateObject("Swipe").AddComponent<SwipeManager>();
    subscription = SwipeManager::OnSwipe.Subscribe([this](Action a) { reports.push_back(a); });
  }
  // OnSwipe is static and the callback holds this fixture. TearDown also runs after a failed
  // ASSERT, so the callback cannot outlive the fixture.
  void TearDown() override { SwipeManager::OnSwipe.Unsubscribe(subscription); }

  Input& In() { return t.engine->GetSystem<Input>(); }
  void Push(Type type, Vec2 p) { In().Push(InputEvent{type, p}); }
  void Frame() { t.Frames(1); }
};

// The tap flag falls in the second frame although the button is still down, and neither holding
// nor releasing adds a report: four frames give one report in all.
TEST_F(SwipeFixture, AClickGivesOneTapReportInThePressFrameOnly) {
  Push(Type::PointerDown, {100, 100});
  Frame();
  EXPECT_TRUE(SwipeManager::tap);
  Frame();
  EXPECT_FALSE(SwipeManager::tap);
  Push(Type::PointerUp, {100, 100});
  Frame();
  Frame();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].tap);
  EXPECT_EQ(reports[0].distance, 0.0f);
  EXPECT_EQ(reports[0].dragVectorDirection, Vec3(0.0f));
  EXPECT_FALSE(tracker->IsDragging());
}

// The threshold is strict: a distance of 1 is not over 1, so startTouch stays at (100, 100). The
// next pixel is therefore measured from 100 to 102 and reported as 2, not as 1 from 101.
TEST_F(SwipeFixture, ExactlyOnePixelIsNoReportAndCountsIntoTheNextMove) {
  Push(Type::PointerDown, {100, 100});
  Frame();
  reports.clear();
  Push(Type::PointerMove, {101, 100});
  Frame();
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(SwipeManager::SwipeRight());
  EXPECT_EQ(tracker->startTouch, Vec2(100, 100));
  Push(Type::PointerMove, {102, 100});
  Frame();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FLOAT_EQ(reports[0].distance, 2.0f);
  EXPECT_TRUE(SwipeManager::SwipeRight());
}

// At 0.8 pixels a frame the first frame is below the threshold. The second brings the distance to
// 1.6, which is reported and starts the measuring again, so reports fall on frames 2, 4 and 6.
TEST_F(SwipeFixture, SlowMovementReportsEverySecondFrame) {
  Push(Type::PointerDown, {100, 100});
  Frame();
  reports.clear();
  std::vector<int> reportFrames;
  float x = 100.0f;
  for (int frame = 1; frame <= 6; ++frame) {
    x += 0.8f;
    Push(Type::PointerMove, {x, 100});
    const std::size_t before = reports.size();
    Frame();
    if (reports.size() > before) reportFrames.push_back(frame);
  }
  EXPECT_EQ(reportFrames, (std::vector<int>{2, 4, 6}));
  for (const Action& a : reports) {
    EXPECT_NEAR(a.distance, 1.6f, 1e-4f);
    EXPECT_FALSE(a.tap);
  }
}

TEST_F(SwipeFixture, DirectionFlagsAndDragDirection) {
  struct Case {
    Vec2 delta;
    bool left, right, up, down;
  };
  const Case cases[] = {
      {{-5, 5}, false, false, true, false},  // a tie goes to the vertical axis
      {{-6, 5}, true, false, false, false},
      {{3, -4}, false, false, false, true},
      {{7, 2}, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.delta.x << ", " << c.delta.y);
    Push(Type::PointerDown, {200, 200});
    Frame();
    // A press frame sets no direction, so nothing from the case before can show up in this one.
    EXPECT_FALSE(SwipeManager::SwipeLeft() || SwipeManager::SwipeRight() ||
                 SwipeManager::SwipeUp() || SwipeManager::SwipeDown());
    reports.clear();
    Push(Type::PointerMove, Vec2(200, 200) + c.delta);
    Frame();
    EXPECT_EQ(SwipeManager::SwipeLeft(), c.left);
    EXPECT_EQ(SwipeManager::SwipeRight(), c.right);
    EXPECT_EQ(SwipeManager::SwipeUp(), c.up);
    EXPECT_EQ(SwipeManager::SwipeDown(), c.down);
    ASSERT_EQ(reports.size(), 1u);
    // The screen's y axis becomes z in the report and y stays 0. A move of (3, -4) has length 5
    // and gives the direction (0.6, 0, -0.8).
    const Vec2 unit = glm::normalize(c.delta);
    EXPECT_NEAR(reports[0].dragVectorDirection.x, unit.x, 1e-6f);
    EXPECT_EQ(reports[0].dragVectorDirection.y, 0.0f);
    EXPECT_NEAR(reports[0].dragVectorDirection.z, unit.y, 1e-6f);
    EXPECT_FLOAT_EQ(reports[0].distance, glm::length(c.delta));
    // Flags last one frame.
    Frame();
    EXPECT_FALSE(SwipeManager::SwipeLeft() || SwipeManager::SwipeRight() ||
                 SwipeManager::SwipeUp() || SwipeManager::SwipeDown());
    Push(Type::PointerUp, Vec2(200, 200) + c.delta);
    Frame();
  }
}

// The second move runs from (110, 100) to (113, 104), 3 across and 4 up, which makes 5. Measured
// from the press it would be about 13.6. The release lies 37 pixels further across and still adds
// no report.
TEST_F(SwipeFixture, EachReportMeasuresOnlyTheMovementSinceTheLastOne) {
  Push(Type::PointerDown, {100, 100});
  Frame();
  reports.clear();
  Push(Type::PointerMove, {110, 100});
  Frame();
  Push(Type::PointerMove, {113, 104});
  Frame();
  Push(Type::PointerUp, {150, 100});  // the release frame reports nothing
  Frame();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_FLOAT_EQ(reports[0].distance, 10.0f);
  EXPECT_FLOAT_EQ(reports[1].distance, 5.0f);
}

// A tracker that is switched off misses the release, so it still counts as dragging when it is
// switched on again. It reports nothing for the 50 pixels moved meanwhile, and the next press
// starts afresh with a tap at its own position instead of a long drag from the old one.
TEST_F(SwipeFixture, AReleaseWhileSwitchedOffLeavesTheDragHeldButSilent) {
  Push(Type::PointerDown, {100, 100});
  Frame();
  tracker->SetEnabled(false);
  Push(Type::PointerMove, {150, 100});
  Frame();
  Push(Type::PointerUp, {150, 100});
  Frame();
  tracker->SetEnabled(true);
  reports.clear();
  Frame();
  EXPECT_TRUE(tracker->IsDragging());
  EXPECT_TRUE(reports.empty());
  Push(Type::PointerDown, {300, 300});
  Frame();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].tap);
  EXPECT_EQ(tracker->startTouch, Vec2(300, 300));
}

TEST_F(SwipeFixture, TouchesReportLikeTheMouse) {
  In().Push(InputEvent{Type::TouchDown, {50, 50}, 0});
  Frame();
  In().Push(InputEvent{Type::TouchMove, {50, 80}, 0});
  Frame();
  In().Push(InputEvent{Type::TouchUp, {50, 80}, 0});
  Frame();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(reports[0].tap);
  EXPECT_FLOAT_EQ(reports[1].distance, 30.0f);
  EXPECT_FALSE(tracker->IsDragging());

  // A touch that begins and ends within one frame is still a tap.
  reports.clear();
  // Both events are queued before the frame runs, so the tracker meets the beginning and the end
  // of the touch in the same frame.
  In().Push(InputEvent{Type::TouchDown, {70, 70}, 0});
  In().Push(InputEvent{Type::TouchUp, {70, 70}, 0});
  Frame();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].tap);
}

// The tracker on a canvas with a button, as the game's overlay carries it.
struct SwipeOnCanvas : ::testing::Test {
  // The order of these members matters, as they are initialised from top to bottom: ui takes its
  // scene from t, tracker is added to the canvas of ui, and the subscription's callback writes to
  // reports.
  test::TestEngine t;
  ButtonOnCanvas ui{t.NewScene()};
  SwipeManager* tracker = &ui.canvas->AddComponent<SwipeManager>();
  std::vector<Action> reports;
  SubscriptionId subscription =
      SwipeManager::OnSwipe.Subscribe([this](Action a) { reports.push_back(a); });

  void TearDown() override { SwipeManager::OnSwipe.Unsubscribe(subscription); }
  Input& In() { return t.engine->GetSystem<Input>(); }
  // A press at `from`, a move of `by` and a release there, by mouse or by touch 0.
  void Stroke(Vec2 from, Vec2 by, bool touch) {
    // Each event gets a frame of its own. A stroke that reaches the tracker thus gives two
    // reports, the tap and one drag, and the tests below count on that number.
    const Vec2 to = from + by;
    In().Push(InputEvent{touch ? Type::TouchDown : Type::PointerDown, from, 0});
    t.Frames(1);
    In().Push(InputEvent{touch ? Type::TouchMove : Type::PointerMove, to, 0});
    t.Frames(1);
    In().Push(InputEvent{touch ? Type::TouchUp : Type::PointerUp, to, 0});
    t.Frames(1);
  }
};

TEST_F(SwipeOnCanvas, APressOnASwitchedOnControlIsNoTapAndNoDrag) {
  for (const bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch" : "mouse");
    // Pressed on the button and dragged off it: the whole press is the button's.
    reports.clear();
    Stroke(ButtonOnCanvas::Centre(), Vec2(200, 0), touch);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(tracker->IsDragging());
    // The capture has to outlast the release frame, or the end of a press that belongs to the
    // button could look free to others. It is gone one frame later.
    EXPECT_TRUE(In().PointerCaptured()) << "through the release frame";
    t.Frames(1);
    EXPECT_FALSE(In().PointerCaptured());

    // The same stroke beside the button is a tap and a drag.
    Stroke(Vec2(150, 50), Vec2(200, 0), touch);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[0].tap);
    EXPECT_FALSE(reports[1].tap);

    // A switched-off button lets the press through to the tracker.
    reports.clear();
    ui.button->SetEnabled(false);
    Stroke(ButtonOnCanvas::Centre(), Vec2(200, 0), touch);
    // Switched on again for the second round of the loop, which expects the button to take the
    // press.
    ui.button->SetEnabled(true);
    EXPECT_EQ(reports.size(), 2u);
  }
}

// The distance is scaled by 1080 over the screen's shorter side. At 390 x 844, 39 pixels give 39 *
// 1080 / 390 = 108. At 1080 x 960 the height is the shorter side, so 96 * 1080 / 960 = 108,
// whereas scaling by the width would leave 96.
TEST_F(SwipeOnCanvas, DragsMeasureInTheCanvasReferencePixels) {
  struct Case {
    Vec2 screen;           // pixels
    float moved;           // screen pixels
    float referenceMoved;  // reference pixels
  };
  // A tenth of the shorter side measures alike in a desktop window, on a phone of 3 pixels per
  // CSS pixel, on a phone narrower than the reference and in a landscape window.
  const Case cases[] = {{{540, 960}, 54, 108},
                        {{1620, 2880}, 162, 108},
                        {{390, 844}, 39, 108},
                        {{1080, 960}, 96, 108}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
    In().SetScreenSize(c.screen);
    reports.clear();
    // The stroke starts in the middle of the screen, well away from the button in the corner.
    Stroke(c.screen * 0.5f, Vec2(0, c.moved), false);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NEAR(reports[1].distance, c.referenceMoved, 1e-3f);
  }
}

// Steps of 10 pixels give distances of 10 and 20, which are not reported, and then 30, which is.
// Measuring starts again at 30, so the next report comes at 60, in frame 6, and again says 30.
TEST(NewSwipeManager, ReportsOnlyMovementsOverTwentyFivePixels) {
  test::TestEngine t;
  t.NewScene().CreateObject("Swipe").AddComponent<NewSwipeManager>();
  std::vector<std::pair<int, float>> reports;
  int frame = 0;
  // The callback reads frame by reference when a report arrives, which pairs each distance with
  // the step that caused it. The loop must therefore count with this same variable and not declare
  // its own.
  const SubscriptionId id = NewSwipeManager::OnSwipe.Subscribe([&](NewSwipeManager::SwipeAction a) {
    if (!a.tap) reports.emplace_back(frame, a.distance);
  });
  Input& input = t.engine->GetSystem<Input>();
  input.Push(InputEvent{InputEvent::Type::PointerDown, {0, 0}});
  t.Frames(1);
  for (frame = 1; frame <= 6; ++frame) {
    input.Push(InputEvent{InputEvent::Type::PointerMove, {10.0f * frame, 0}});
    t.Frames(1);
  }
  NewSwipeManager::OnSwipe.Unsubscribe(id);
  EXPECT_EQ(reports, (std::vector<std::pair<int, float>>{{3, 30.0f}, {6, 30.0f}}));
}

}  // namespace
}  // namespace rl::game
