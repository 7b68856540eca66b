#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"

namespace rl::game {

/// The way a finger moved over the screen (y up), as flags that combine for the diagonals.
enum class SwipeDirection : std::int32_t {
  None = 0,
  Left = 1,
  Right = 2,
  Up = 4,
  Down = 8,
  LeftUp = 5,
  RightUp = 6,
  LeftDown = 9,
  RightDown = 10,
};

constexpr SwipeDirection operator|(SwipeDirection a, SwipeDirection b) {
  return static_cast<SwipeDirection>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

/// One finished swipe of touch 0. Positions in pixels.
struct SwipeData {
  Vec2 StartPosition{0.0f};
  Vec2 EndPosition{0.0f};
  SwipeDirection Direction = SwipeDirection::None;
  Vec2 dir{0.0f};  ///< always zero in a broadcast
};

/// An event type carrying one SwipeData, for listeners bound in scene data.
using SwipeEvent = Event<SwipeData>;

/// Classifies each whole swipe of touch 0, from its beginning to its end, into one of eight
/// directions or none, and broadcasts it once. Reads touches only, never the mouse.
class SwipeDetector : public Behaviour {
  RL_BEHAVIOUR(SwipeDetector, Behaviour)
 public:
  static void Describe(FieldList<SwipeDetector>& f);

  float minimumHorizontalSwipeDistance = 20.0f;  ///< pixels, to be exceeded
  float minimumVerticalSwipeDistance = 20.0f;    ///< pixels, to be exceeded
  bool supportDiagonalDetection = false;
  Vec2 startPosition{0.0f};
  Vec2 endPosition{0.0f};

  static inline Event<SwipeData> OnSwipe;

  /// Start minus end: a finger moving right gives a negative x, one moving up a negative y.
  Vec2 DeltaSwipe() const { return startPosition - endPosition; }
  SwipeDirection DetermineSwipeDirection() const;

  void Update() override;

 private:
  void SetStartPosition(Vec2 position) { startPosition = endPosition = position; }
  void SetEndPosition(Vec2 position) { endPosition = position; }
  void BroadcastSwipe();
};

}  // namespace rl::game
