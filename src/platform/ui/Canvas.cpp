/*
 * Converts between screen pixels and canvas units, using the screen size and safe-area insets that
 * the engine's Input system reports. The results are worked out afresh on each call, so they
 * follow a resized or rotated screen. The canvas adds itself to its scene's UiSystem on creation
 * and takes itself out on destruction.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(Canvas)

void Canvas::Describe(FieldList<Canvas>& f) {
  f.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::ScaleFactorFor(Vec2 screenSize) const {
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  // Blending logarithms lets a doubling and a halving cancel out: against 1080 x 1920, a 2160 x
  // 960 screen gives 1 and -1, which at match 0.5 blend to 0, a scale of 1.
  return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

Vec2 Canvas::ScreenSize() const {
  return GetEngine().GetSystem<Input>().ScreenSize();
}
float Canvas::ScaleFactor() const {
  return ScaleFactorFor(ScreenSize());
}
float Canvas::ShorterSideScale() const {
  const float reference = std::min(referenceResolution.x, referenceResolution.y);
  if (reference <= 0.0f) return 1.0f;
  const Vec2 screen = ScreenSize();
  return std::min(screen.x, screen.y) / reference;
}
Rect Canvas::CanvasRect() const {
  return Rect{Vec2(0.0f), ScreenSize() / ScaleFactor()};
}

Rect Canvas::SafeRect() const {
  const ScreenInsets insets = GetEngine().GetSystem<Input>().SafeAreaInsets();
  const Vec2 screen = ScreenSize();
  const float scale = ScaleFactor();
  // y grows upwards: the bottom inset raises the lower edge.
  const Vec2 min(std::clamp(insets.left, 0.0f, screen.x),
                 std::clamp(insets.bottom, 0.0f, screen.y));
  // Overlapping insets give an empty rectangle, not an inverted one: on a screen 100 wide, left 70
  // and right 50 put both edges at 70.
  const Vec2 max(std::max(min.x, screen.x - std::max(insets.right, 0.0f)),
                 std::max(min.y, screen.y - std::max(insets.top, 0.0f)));
  return Rect{min / scale, max / scale};
}

void Canvas::OnCreate() {
  GetScene().GetSystem<UiSystem>().Add(*this);
}
void Canvas::OnDestroy() {
  if (UiSystem* system = GetScene().FindSystem<UiSystem>()) system->Remove(*this);
}

}  // namespace rl
