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

/// A second swipe tracker with its own event and flags, reporting only movements of more than
/// 25 pixels. Nothing in the game listens to it.
class NewSwipeManager : public Behaviour {
  RL_BEHAVIOUR(NewSwipeManager, Behaviour)
 public:
  struct SwipeAction {
    Vec3 dragVectorDirection{0.0f};  ///< unit; screen x in x, 0 in y, screen y in z; zero for a tap
    float distance = 0.0f;           ///< pixels since the last report; 0 for a tap
    bool tap = false;
  };

  static inline Event<SwipeAction> OnSwipe;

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
