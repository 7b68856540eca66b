#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Joystick.h"

namespace rl::game {

/// The on-screen joystick of the play area: its background jumps under the finger on a press,
/// and IsDragging tells the game when a finger goes down (true) and comes up (false).
class FloatingJoystick : public Joystick {
  RL_BEHAVIOUR(FloatingJoystick, Joystick)
 public:
  static inline Event<bool> IsDragging;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;
  /// The control covers the play area: a press on it is also a swipe.
  bool CapturesPointer() const override { return false; }
};

}  // namespace rl::game
