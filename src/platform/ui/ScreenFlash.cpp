/*
 * Drives the alpha of the Image on the same object to make a flash that fades. Flash stores the
 * colour and duration and restarts the clock, and Update then recomputes the image's colour until
 * the time is up. A `seconds_` of 0 means idle, and every method tolerates a missing image.
 */
#include "platform/ui/ScreenFlash.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(ScreenFlash)

void ScreenFlash::OnCreate() {
  image_ = GetComponent<Image>();
  if (Image* image = image_.Get()) image->color.a = 0.0f;
}

void ScreenFlash::Flash(const Color& color, float seconds) {
  color_ = color;
  // The floor keeps the duration above 0, which Update reads as idle and also divides by; a
  // request for 0 seconds becomes 0.001.
  seconds_ = std::max(seconds, 1e-3f);
  elapsed_ = 0.0f;
  if (Image* image = image_.Get()) image->color = color_;
}

void ScreenFlash::Clear() {
  seconds_ = 0.0f;
  elapsed_ = 0.0f;
  if (Image* image = image_.Get()) image->color.a = 0.0f;
}

float ScreenFlash::Opacity() const {
  const Image* image = image_.Get();
  return image ? image->color.a : 0.0f;
}

void ScreenFlash::Update() {
  Image* image = image_.Get();
  if (image == nullptr || seconds_ <= 0.0f) return;
  elapsed_ += GetEngine().GetTime().UnscaledDeltaTime();
  // With a peak alpha of 0.8 and 0.25 s gone of 0.5 s, `left` is 0.5 and the alpha 0.8 * 0.25 =
  // 0.2.
  const float left = std::max(0.0f, 1.0f - elapsed_ / seconds_);
  // Quadratic: bright for a moment, then quickly gone.
  image->color = color_;
  image->color.a = color_.a * left * left;
  // The alpha has just been set to 0, so going idle leaves the image hidden.
  if (left <= 0.0f) seconds_ = 0.0f;
}

}  // namespace rl
