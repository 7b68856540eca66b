#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Engine.h"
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
  return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

Vec2 Canvas::ScreenSize() const {
  return GetEngine().GetSystem<Input>().ScreenSize();
}
float Canvas::ScaleFactor() const {
  return ScaleFactorFor(ScreenSize());
}
Rect Canvas::CanvasRect() const {
  return Rect{Vec2(0.0f), ScreenSize() / ScaleFactor()};
}

void Canvas::OnCreate() {
  GetScene().GetSystem<UiSystem>().Add(*this);
}
void Canvas::OnDestroy() {
  if (UiSystem* system = GetScene().FindSystem<UiSystem>()) system->Remove(*this);
}

}  // namespace rl
