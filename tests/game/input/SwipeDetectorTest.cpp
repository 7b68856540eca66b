/*
 * Feeds raw input events to a SwipeDetector, one per frame, and checks the SwipeData it broadcasts
 * when a touch ends. OnSwipe is static and outlives each test's engine and its local vector of
 * results, which is why the subscription ids are kept and given back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/input/ButtonOnCanvas.h"
#include "game/input/SwipeDetector.h"
#include "platform/input/Input.h"
#include "tests/support/TestEngine.h"

namespace rl::game {
namespace {

using Type = InputEvent::Type;

TEST(SwipeDetector, ClassifiesWholeSwipes) {
  struct Case {
    Vec2 from, to;
    float minH, minV;
    bool diagonal;
    SwipeDirection expected;
  };
  // Passing either minimum is enough, and the larger axis then names the direction. From (100,
  // 100) to (140, 130) the movement is 40 across and 30 up: 40 misses the minimum of 50, but 30
  // passes 20, so the swipe counts and 40 over 30 makes it Right.
  const Case cases[] = {
      {{100, 100}, {160, 110}, 20, 20, false, SwipeDirection::Right},
      {{100, 100}, {95, 180}, 20, 20, false, SwipeDirection::Up},
      {{100, 100}, {110, 105}, 20, 20, false, SwipeDirection::None},
      {{100, 100}, {130, 70}, 20, 20, false, SwipeDirection::Right},  // a tie is horizontal
      {{100, 100}, {130, 70}, 20, 20, true, SwipeDirection::RightDown},
      {{100, 100}, {120, 100}, 20, 20, false, SwipeDirection::None},  // minimums are strict
      {{100, 100}, {100, 80}, 20, 20, true, SwipeDirection::None},
      {{100, 100}, {140, 130}, 50, 20, false, SwipeDirection::Right},  // the larger axis decides
      {{100, 100}, {60, 150}, 20, 20, true, SwipeDirection::LeftUp},
      {{100, 100}, {100, 40}, 20, 20, false, SwipeDirection::Down},
      {{100, 100}, {70, 105}, 20, 20, false, SwipeDirection::Left},
  };
  test::TestEngine t;
  auto& detector = t.NewScene().CreateObject("Detector").AddComponent<SwipeDetector>();
  std::vector<SwipeData> seen;
  const SubscriptionId id =
      SwipeDetector::OnSwipe.Subscribe([&](SwipeData d) { seen.push_back(d); });
  Input& input = t.engine->GetSystem<Input>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.to.x << ", " << c.to.y);
    detector.minimumHorizontalSwipeDistance = c.minH;
    detector.minimumVerticalSwipeDistance = c.minV;
    detector.supportDiagonalDetection = c.diagonal;
    seen.clear();
    input.Push(InputEvent{Type::TouchDown, c.from, 0});
    t.Frames(1);
    input.Push(InputEvent{Type::TouchMove, c.to, 0});
    t.Frames(1);
    // A moving finger broadcasts nothing, even when it is already past the minimums.
    EXPECT_TRUE(seen.empty());
    input.Push(InputEvent{Type::TouchUp, c.to, 0});
    // The second frame would expose a swipe that is broadcast twice. Movements that are too short
    // arrive here as well, with the direction None.
    t.Frames(2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Direction, c.expected);
    EXPECT_EQ(seen[0].StartPosition, c.from);
    EXPECT_EQ(seen[0].EndPosition, c.to);
    EXPECT_EQ(seen[0].dir, Vec2(0.0f));
  }
  SwipeDetector::OnSwipe.Unsubscribe(id);
}

TEST(SwipeDetector, ACancelledTouchIsBroadcastAndTheMouseIsIgnored) {
  test::TestEngine t;
  t.NewScene().CreateObject("Detector").AddComponent<SwipeDetector>();
  std::vector<SwipeData> seen;
  const SubscriptionId id =
      SwipeDetector::OnSwipe.Subscribe([&](SwipeData d) { seen.push_back(d); });
  Input& input = t.engine->GetSystem<Input>();
  // A mouse stroke of 300 pixels, which would be long enough as a touch.
  input.Push(InputEvent{Type::PointerDown, {0, 0}});
  t.Frames(1);
  input.Push(InputEvent{Type::PointerUp, {300, 0}});
  t.Frames(1);
  EXPECT_TRUE(seen.empty());
  input.Push(InputEvent{Type::TouchDown, {10, 10}, 0});
  t.Frames(1);
  // No move comes before the cancel, so the 80 pixels upward can only be read from the cancel
  // event's own position.
  input.Push(InputEvent{Type::TouchCancel, {10, 90}, 0});
  t.Frames(1);
  // Unsubscribing comes before the ASSERT, because a failed ASSERT leaves the test at once and the
  // static event would keep a reference to a dead vector.
  SwipeDetector::OnSwipe.Unsubscribe(id);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Direction, SwipeDirection::Up);
}

TEST(SwipeDetector, ATouchThatBeginsOnAControlIsNoSwipe) {
  test::TestEngine t;
  ButtonOnCanvas ui(t.NewScene());
  ui.canvas->AddComponent<SwipeDetector>();
  std::vector<SwipeData> seen;
  const SubscriptionId id =
      SwipeDetector::OnSwipe.Subscribe([&](SwipeData d) { seen.push_back(d); });
  Input& input = t.engine->GetSystem<Input>();
  // Both strokes run 200 pixels to the right and differ only in where they begin: (50, 50) lies on
  // the button, which ends at x = 100, and (150, 50) lies beside it.
  for (const Vec2 from : {ButtonOnCanvas::Centre(), Vec2(150, 50)}) {
    input.Push(InputEvent{Type::TouchDown, from, 0});
    t.Frames(1);
    input.Push(InputEvent{Type::TouchUp, from + Vec2(200, 0), 0});
    t.Frames(1);
  }
  SwipeDetector::OnSwipe.Unsubscribe(id);
  ASSERT_EQ(seen.size(), 1u) << "only the swipe beside the button";
  EXPECT_EQ(seen[0].StartPosition, Vec2(150, 50));
}

}  // namespace
}  // namespace rl::game
