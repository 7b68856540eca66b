#include "game/input/FloatingJoystick.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(FloatingJoystick)

void FloatingJoystick::OnFirstFrame() {
  Joystick::OnFirstFrame();
}
void FloatingJoystick::OnPointerDown(const PointerEventData& event) {
  IsDragging.Raise(true);
  Joystick::OnPointerDown(event);
}
void FloatingJoystick::OnPointerUp(const PointerEventData& event) {
  IsDragging.Raise(false);
  Joystick::OnPointerUp(event);
}

}  // namespace rl::game
