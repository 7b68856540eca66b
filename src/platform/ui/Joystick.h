#pragma once

#include "platform/core/Fields.h"
#include "platform/ui/UiControl.h"

namespace rl {

class RectTransform;
class Canvas;

enum class JoystickAxes { Both, Horizontal, Vertical };

template <>
struct EnumNames<JoystickAxes> {
  static constexpr std::pair<const char*, JoystickAxes> entries[] = {
      {"Both", JoystickAxes::Both},
      {"Horizontal", JoystickAxes::Horizontal},
      {"Vertical", JoystickAxes::Vertical}};
};

/// The base of an on-screen joystick: a control (its own rectangle is the touch area) with a
/// background ring and a handle inside it. While pressed, the handle follows the pointer within
/// `handleRange` of the ring's radius; the input is the handle's offset over that radius, zero
/// inside the dead zone; on release both return to the centre.
class Joystick : public UiControl {
  RL_BEHAVIOUR(Joystick, UiControl)
 public:
  static void Describe(FieldList<Joystick>& f);

  Ref<RectTransform> background;
  Ref<RectTransform> handle;
  float handleRange = 1.0f;  ///< fraction of the background's radius the handle may travel
  float deadZone = 0.0f;     ///< input magnitude below which the input reads zero (0..1)
  JoystickAxes axes = JoystickAxes::Both;

  Vec2 Direction() const { return input_; }
  float Horizontal() const { return input_.x; }
  float Vertical() const { return input_.y; }

  void OnFirstFrame() override;
  void OnPointerDown(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;

 protected:
  /// The base's start-up: centres the background's pivot and the handle. Runs once, on the
  /// first frame or on the first press if that comes first (a press is delivered at the input
  /// stage, before the first-frame step of a control switched on in the frame before).
  void StartUp();
  /// Between a press delivered to this control and its release.
  bool IsPressed() const { return pressed_; }
  /// The anchoredPosition that puts the background's centre on `screenPixel`.
  Vec2 ScreenPointToAnchoredPosition(Vec2 screenPixel) const;

 private:
  Vec2 input_{0.0f};
  bool startedUp_ = false;
  bool pressed_ = false;
};

}  // namespace rl
