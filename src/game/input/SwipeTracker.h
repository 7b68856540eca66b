#pragma once

#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

namespace rl::game {

/// Turns mouse button 0 and touch 0 into drag reports, one per frame whose movement since the
/// last report exceeds the threshold, and a tap report in the frame a press begins. A press that
/// a user-interface control captured (a button) gives neither. Each tracker class (`Tracker`)
/// has its own report type, event and flags; `ThresholdPixels` is the movement a report needs,
/// strictly more than it, in screen pixels.
template <class Tracker, int ThresholdPixels>
class SwipeTracker : public Behaviour {
 public:
  struct SwipeAction {
    Vec3 dragVectorDirection{0.0f};  ///< unit; screen x in x, 0 in y, screen y in z; zero for a tap
    /// Movement since the last report in the reference pixels of the tracker's canvas, measured
    /// along the screen's shorter side (screen pixels without a canvas), so the same share of a
    /// phone's width measures the same on every screen, narrow or wide; 0 for a tap.
    float distance = 0.0f;
    bool tap = false;
  };

  static inline Event<SwipeAction> OnSwipe;
  /// Pixels; a report needs strictly more movement than this.
  static constexpr float MagnitudeThreshold = static_cast<float>(ThresholdPixels);

  // The current frame's flags, cleared at the start of every step.
  static inline bool tap = false;
  static inline bool swipeLeft = false;
  static inline bool swipeRight = false;
  static inline bool swipeUp = false;
  static inline bool swipeDown = false;

  bool isDraging = false;
  Vec2 startTouch{0.0f};  ///< pixels
  Vec2 swipeDelta{0.0f};  ///< pixels
  Vec3 startTouch3{0.0f};

  Vec2 SwipeDelta() const { return swipeDelta; }
  bool IsDragging() const { return isDraging; }
  static bool SwipeLeft() { return swipeLeft; }
  static bool SwipeRight() { return swipeRight; }
  static bool SwipeUp() { return swipeUp; }
  static bool SwipeDown() { return swipeDown; }

  void OnCreate() override { canvas_ = GetComponentInParent<Canvas>(); }
  void Update() override;

 private:
  float ToReferencePixels(float screenPixels) const {
    const float scale = canvas_ ? canvas_->ShorterSideScale() : 1.0f;
    return scale > 0.0f ? screenPixels / scale : screenPixels;
  }

  void Reset() {
    swipeDelta = Vec2(0.0f);
    startTouch = Vec2(0.0f);
    isDraging = false;
  }

  Ref<Canvas> canvas_;  ///< the canvas whose reference pixels measure a drag; none in bare scenes
};

template <class Tracker, int ThresholdPixels>
void SwipeTracker<Tracker, ThresholdPixels>::Update() {
  const Input& input = GetEngine().template GetSystem<Input>();
  tap = swipeLeft = swipeRight = swipeUp = swipeDown = false;
  if (input.PointerCaptured()) {
    // The press is a control's: it starts no drag and ends none.
    swipeDelta = Vec2(0.0f);
    return;
  }

  if (input.GetMouseButtonDown(0)) {
    tap = true;
    isDraging = true;
    startTouch = input.MousePosition();
    startTouch3 = Vec3(input.MousePosition(), 0.0f);
  } else if (input.GetMouseButtonUp(0)) {
    isDraging = false;
    Reset();
  }

  if (input.TouchCount() > 0) {
    const Touch& touch = input.Touches()[0];
    if (touch.phase == TouchPhase::Began) {
      tap = true;
      isDraging = true;
      startTouch = touch.position;
      startTouch3 = Vec3(touch.position, 0.0f);
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
      isDraging = false;
      Reset();
    }
  }

  swipeDelta = Vec2(0.0f);
  Vec2 direction(0.0f);
  const SwipeAction tapReport{Vec3(0.0f), 0.0f, true};

  if (isDraging) {
    if (input.TouchCount() > 0) {
      swipeDelta = input.Touches()[0].position - startTouch;
      direction = Unit(swipeDelta);
    } else if (input.GetMouseButton(0)) {
      swipeDelta = input.MousePosition() - startTouch;
      const Vec3 moved = Vec3(input.MousePosition(), 0.0f) - startTouch3;
      direction = Vec2(Unit(moved));
    }
    if (glm::length(swipeDelta) > MagnitudeThreshold) {
      OnSwipe.Raise(SwipeAction{Vec3(direction.x, 0.0f, direction.y),
                                ToReferencePixels(glm::length(swipeDelta)), false});
    } else if (tap) {
      OnSwipe.Raise(tapReport);
    }
  }
  // A press and the end of touch 0 in one frame still count as a tap.
  if (!isDraging && tap) OnSwipe.Raise(tapReport);

  if (glm::length(swipeDelta) > MagnitudeThreshold) {
    if (std::fabs(swipeDelta.x) > std::fabs(swipeDelta.y)) {
      (swipeDelta.x < 0.0f ? swipeLeft : swipeRight) = true;
    } else {
      (swipeDelta.y < 0.0f ? swipeDown : swipeUp) = true;
    }
    // The next report measures only what moves after this one.
    if (input.GetMouseButton(0)) {
      startTouch = input.MousePosition();
      startTouch3 = Vec3(input.MousePosition(), 0.0f);
    }
  }
}

}  // namespace rl::game
