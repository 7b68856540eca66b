#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {

class Image;

/// Flashes the screen: the image on its object (a rectangle over the whole screen) shows a
/// colour at once and fades it out. Real time, so a flash in slow motion is as short as any.
class ScreenFlash final : public Behaviour {
  RL_BEHAVIOUR(ScreenFlash, Behaviour)
 public:
  static void Describe(FieldList<ScreenFlash>&) {}

  /// Shows `color` (its alpha the peak) and fades it to nothing over `seconds` of real time. A
  /// new flash replaces one still fading.
  void Flash(const Color& color, float seconds);
  /// Ends a flash still fading: the screen shows nothing from it from this frame on.
  void Clear();
  /// The image's opacity now, 0 when no flash is showing.
  float Opacity() const;

  void OnCreate() override;
  void Update() override;

 private:
  Ref<Image> image_;
  Color color_{1.0f, 1.0f, 1.0f, 0.0f};
  float seconds_ = 0.0f;  ///< real seconds the current flash fades over
  float elapsed_ = 0.0f;  ///< real seconds since it began
};

}  // namespace rl
