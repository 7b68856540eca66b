/*
 * Polls the first touch each update, stores where it began and ended, and raises the static
 * OnSwipe event once when it finishes. The direction is worked out only at that moment, from the
 * two stored positions and the minimum distances. A cancelled touch is reported like an ended one,
 * and a movement too short for either minimum still goes out, with direction None.
 */
#include "game/input/SwipeDetector.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/input/Input.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(SwipeDetector)

void SwipeDetector::Describe(FieldList<SwipeDetector>& f) {
  f.Field("minimumHorizontalSwipeDistance", &SwipeDetector::minimumHorizontalSwipeDistance)
      .Field("minimumVerticalSwipeDistance", &SwipeDetector::minimumVerticalSwipeDistance)
      .Field("supportDiagonalDetection", &SwipeDetector::supportDiagonalDetection);
}

void SwipeDetector::Update() {
  const Input& input = GetEngine().GetSystem<Input>();
  // A touch that a user-interface control took is no swipe, from its start to its end.
  if (input.TouchCount() == 0 || input.PointerCaptured()) return;
  const Touch& touch = input.Touches()[0];
  if (touch.phase == TouchPhase::Began) {
    SetStartPosition(touch.position);
  } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
    SetEndPosition(touch.position);
    BroadcastSwipe();
  }
}

SwipeDirection SwipeDetector::DetermineSwipeDirection() const {
  const Vec2 d = DeltaSwipe();
  const float ax = std::fabs(d.x);
  const float ay = std::fabs(d.y);
  const bool horizontal = ax > minimumHorizontalSwipeDistance;
  const bool vertical = ay > minimumVerticalSwipeDistance;
  // The delta is start minus end, so signs are reversed: from (100, 50) to (160, 80) it is (-60,
  // -30), giving Right and Up.
  const SwipeDirection h = d.x < 0.0f ? SwipeDirection::Right : SwipeDirection::Left;
  const SwipeDirection v = d.y < 0.0f ? SwipeDirection::Up : SwipeDirection::Down;

  // Here each axis counts on its own: with both minimums at 20, that example gives 2 | 4 = 6,
  // RightUp.
  if (supportDiagonalDetection) {
    const SwipeDirection part = horizontal ? h : SwipeDirection::None;
    return vertical ? part | v : part;
  }
  if (!horizontal && !vertical) return SwipeDirection::None;
  // The larger movement decides, even when only the other axis passed its minimum.
  return ay > ax ? v : h;
}

void SwipeDetector::BroadcastSwipe() {
  OnSwipe.Raise(SwipeData{startPosition, endPosition, DetermineSwipeDirection(), Vec2(0.0f)});
}

}  // namespace rl::game
