#include "platform/ui/Joystick.h"

#include "platform/ui/RectTransform.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(Joystick)

void Joystick::Describe(FieldList<Joystick>& f) {
  f.Field("background", &Joystick::background)
      .Field("handle", &Joystick::handle)
      .Field("handleRange", &Joystick::handleRange)
      .Field("deadZone", &Joystick::deadZone)
      .Field("axes", &Joystick::axes);
}

void Joystick::OnFirstFrame() {}
void Joystick::OnPointerDown(const PointerEventData& event) {
  OnDrag(event);
}
void Joystick::OnDrag(const PointerEventData&) {}
void Joystick::OnPointerUp(const PointerEventData&) {
  input_ = Vec2(0.0f);
}
Vec2 Joystick::ScreenPointToAnchoredPosition(Vec2 screenPixel) const {
  return screenPixel;
}

}  // namespace rl
