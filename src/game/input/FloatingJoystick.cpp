#include "game/input/FloatingJoystick.h"

#include "platform/ui/RectTransform.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(FloatingJoystick)

void FloatingJoystick::OnCreate() {
  // The game switches the control off before its first frame, which then waits until the
  // control is switched on: the ring must not sit on the screen meanwhile.
  if (RectTransform* ring = background.Get()) ring->Owner().SetActive(false);
}

void FloatingJoystick::OnFirstFrame() {
  Joystick::OnFirstFrame();
  // A press that arrived before this step keeps its ring.
  if (IsPressed()) return;
  if (RectTransform* ring = background.Get()) ring->Owner().SetActive(false);
}

void FloatingJoystick::OnPointerDown(const PointerEventData& event) {
  StartUp();  // the ring is placed by its centre
  // Subscribers see the control as it was before the press.
  IsDragging.Raise(true);
  if (RectTransform* ring = background.Get()) {
    ring->SetAnchoredPosition(ScreenPointToAnchoredPosition(event.position));
    ring->Owner().SetActive(true);
  }
  Joystick::OnPointerDown(event);
}

void FloatingJoystick::OnPointerUp(const PointerEventData& event) {
  IsDragging.Raise(false);
  if (RectTransform* ring = background.Get()) ring->Owner().SetActive(false);
  Joystick::OnPointerUp(event);
}

}  // namespace rl::game
