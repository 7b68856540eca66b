#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace rl {

class RectTransform;

/// What a control is told about the pointer. Positions in screen pixels, y up.
struct PointerEventData {
  Vec2 position{0.0f};
  Vec2 pressPosition{0.0f};  ///< where the press began
  Vec2 delta{0.0f};          ///< movement since the previous event of this press
};

/// A user-interface element that takes pointer events. The scene's UiSystem gives a press to the
/// topmost switched-on control under the pointer, then that control's drags and its release for
/// as long as it stays switched on; a control switched off mid-press hears nothing more of it.
class UiControl : public Behaviour {
  RL_BEHAVIOUR(UiControl, Behaviour)
 public:
  virtual void OnPointerDown(const PointerEventData& /*event*/) {}
  virtual void OnDrag(const PointerEventData& /*event*/) {}
  virtual void OnPointerUp(const PointerEventData& /*event*/) {}
  /// A press released over the control it began on.
  virtual void OnPointerClick(const PointerEventData& /*event*/) {}
  /// Whether a press this control takes is its alone, hidden from code that reads the pointer
  /// as play. A control laid over the play area, whose presses are also play, says no.
  virtual bool CapturesPointer() const { return true; }

  /// The element's RectTransform on the same object, or null.
  RectTransform* Element() const;
};

}  // namespace rl
