/*
 * Turns a pointer held on the control into an input vector and moves the handle to match. A press
 * makes sure the start-up has run and then takes the same path as a drag, so there is input from
 * the first touch on. The pointer is measured against the ring's rectangle on the screen, while
 * the handle is placed in the ring's layout units.
 */
#include "platform/ui/Joystick.h"

#include <algorithm>

#include "platform/core/FieldTraits.h"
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

void Joystick::OnFirstFrame() {
  StartUp();
}

void Joystick::StartUp() {
  if (startedUp_) return;
  startedUp_ = true;
  handleRange = std::max(0.0f, handleRange);
  deadZone = std::clamp(deadZone, 0.0f, 1.0f);
  // The ring is placed by its centre and the handle moves about the ring's centre.
  if (RectTransform* ring = background.Get()) ring->pivot = Vec2(0.5f);
  if (RectTransform* knob = handle.Get()) {
    knob->anchorMin = knob->anchorMax = knob->pivot = Vec2(0.5f);
    knob->anchoredPosition = Vec2(0.0f);
  }
}

void Joystick::OnPointerDown(const PointerEventData& event) {
  StartUp();
  pressed_ = true;
  OnDrag(event);
}

void Joystick::OnDrag(const PointerEventData& event) {
  RectTransform* ring = background.Get();
  if (ring == nullptr) return;
  const Rect screen = ring->ScreenRect();
  const Vec2 radius = screen.Size() * 0.5f;
  if (radius.x <= 0.0f || radius.y <= 0.0f) return;
  // The ring's edge lies at length 1: with a ring 200 pixels wide centred on x = 300, a pointer at
  // 350 gives 0.5.
  Vec2 input = (event.position - screen.Center()) / radius;
  // The unused axis is dropped before the length is taken, so movement along it cannot lift the
  // input out of the dead zone.
  if (axes == JoystickAxes::Horizontal) input.y = 0.0f;
  if (axes == JoystickAxes::Vertical) input.x = 0.0f;
  const float magnitude = glm::length(input);
  if (magnitude <= deadZone) {
    input = Vec2(0.0f);
  } else if (magnitude > 1.0f) {
    // Past the edge only the direction counts: (3, 4) has length 5 and becomes (0.6, 0.8).
    input /= magnitude;
  }
  input_ = input;
  // The handle is a child of the ring, so its offset is in the ring's own layout units.
  Rect layout;
  RectTransform::Placement toCanvas;
  ring->Layout(layout, toCanvas);
  if (RectTransform* knob = handle.Get()) {
    // handleRange scales only the drawn offset: input 0.5, half-size 100 and range 0.8 move the
    // handle 40 units.
    knob->anchoredPosition = input * (layout.Size() * 0.5f) * handleRange;
  }
}

void Joystick::OnPointerUp(const PointerEventData& /*event*/) {
  pressed_ = false;
  input_ = Vec2(0.0f);
  if (RectTransform* knob = handle.Get()) knob->anchoredPosition = Vec2(0.0f);
}

Vec2 Joystick::ScreenPointToAnchoredPosition(Vec2 screenPixel) const {
  const RectTransform* ring = background.Get();
  return ring ? ring->ScreenPointToAnchoredPosition(screenPixel) : screenPixel;
}

}  // namespace rl
