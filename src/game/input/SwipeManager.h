#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/FieldTraits.h"

namespace rl {
class Input;
}

namespace rl::game {

namespace detail {
template <class Tracker>
void RunSwipeStep(Tracker& t, const Input& input, float threshold);
}

/// Turns mouse button 0 and touch 0 into drag reports, one per frame whose movement since the
/// last report exceeds MagnitudeThreshold pixels, and a tap report in the frame a press begins.
class SwipeManager : public Behaviour {
  RL_BEHAVIOUR(SwipeManager, Behaviour)
 public:
  struct SwipeAction {
    Vec3 dragVectorDirection{0.0f};  ///< unit; screen x in x, 0 in y, screen y in z; zero for a tap
    float distance = 0.0f;           ///< pixels since the last report; 0 for a tap
    bool tap = false;
  };

  static inline Event<SwipeAction> OnSwipe;
  /// Pixels; a report needs strictly more movement than this.
  static constexpr float MagnitudeThreshold = 1.0f;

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

  void Update() override;

 private:
  template <class Tracker>
  friend void detail::RunSwipeStep(Tracker& t, const Input& input, float threshold);
  void Reset();
};

}  // namespace rl::game
