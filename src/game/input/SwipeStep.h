#pragma once

#include <cmath>

#include "platform/input/Input.h"

namespace rl::game::detail {

/// The per-frame step shared by the two swipe trackers, which differ only in their threshold
/// (pixels) and in their own event and flags.
template <class Tracker>
void RunSwipeStep(Tracker& t, const Input& input, float threshold) {
  using Action = typename Tracker::SwipeAction;

  Tracker::tap = Tracker::swipeLeft = Tracker::swipeRight = Tracker::swipeUp = Tracker::swipeDown =
      false;

  if (input.GetMouseButtonDown(0)) {
    Tracker::tap = true;
    t.isDraging = true;
    t.startTouch = input.MousePosition();
    t.startTouch3 = Vec3(input.MousePosition(), 0.0f);
  } else if (input.GetMouseButtonUp(0)) {
    t.isDraging = false;
    t.Reset();
  }

  if (input.TouchCount() > 0) {
    const Touch& touch = input.Touches()[0];
    if (touch.phase == TouchPhase::Began) {
      Tracker::tap = true;
      t.isDraging = true;
      t.startTouch = touch.position;
      t.startTouch3 = Vec3(touch.position, 0.0f);
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
      t.isDraging = false;
      t.Reset();
    }
  }

  t.swipeDelta = Vec2(0.0f);
  Vec2 direction(0.0f);
  const Action tapReport{Vec3(0.0f), 0.0f, true};

  if (t.isDraging) {
    if (input.TouchCount() > 0) {
      t.swipeDelta = input.Touches()[0].position - t.startTouch;
      direction = Unit(t.swipeDelta);
    } else if (input.GetMouseButton(0)) {
      t.swipeDelta = input.MousePosition() - t.startTouch;
      const Vec3 moved = Vec3(input.MousePosition(), 0.0f) - t.startTouch3;
      direction = Vec2(Unit(moved));
    }
    if (glm::length(t.swipeDelta) > threshold) {
      Tracker::OnSwipe.Raise(
          Action{Vec3(direction.x, 0.0f, direction.y), glm::length(t.swipeDelta), false});
    } else if (Tracker::tap) {
      Tracker::OnSwipe.Raise(tapReport);
    }
  }
  // A press and the end of touch 0 in one frame still count as a tap.
  if (!t.isDraging && Tracker::tap) Tracker::OnSwipe.Raise(tapReport);

  if (glm::length(t.swipeDelta) > threshold) {
    if (std::fabs(t.swipeDelta.x) > std::fabs(t.swipeDelta.y)) {
      (t.swipeDelta.x < 0.0f ? Tracker::swipeLeft : Tracker::swipeRight) = true;
    } else {
      (t.swipeDelta.y < 0.0f ? Tracker::swipeDown : Tracker::swipeUp) = true;
    }
    // The next report measures only what moves after this one.
    if (input.GetMouseButton(0)) {
      t.startTouch = input.MousePosition();
      t.startTouch3 = Vec3(input.MousePosition(), 0.0f);
    }
  }
}

}  // namespace rl::game::detail
