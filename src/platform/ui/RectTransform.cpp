#include "platform/ui/RectTransform.h"

#include "platform/ui/Canvas.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(RectTransform)

void RectTransform::Describe(FieldList<RectTransform>& f) {
  f.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("size", &RectTransform::size);
}

RectTransform* RectTransform::ParentRect() const {
  SceneObject* parent = Owner().Parent();
  return parent ? parent->GetComponentInParent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
  return Owner().GetComponentInParent<Canvas>();
}

float RectTransform::ScaleFactor() const {
  Canvas* canvas = GetCanvas();
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

Rect RectTransform::LocalRect(const Rect& parentRect) const {
  const Vec2 parentSize = parentRect.Size();
  const Vec2 areaMin = parentRect.min + parentSize * anchorMin;
  const Vec2 areaMax = parentRect.min + parentSize * anchorMax;
  const Vec2 mySize = (areaMax - areaMin) + size;
  const Vec2 anchorPoint = areaMin + (areaMax - areaMin) * pivot;
  const Vec2 pivotPoint = anchorPoint + anchoredPosition;
  const Vec2 min = pivotPoint - mySize * pivot;
  return Rect{min, min + mySize};
}

Rect RectTransform::ScreenRect() const {
  return Rect{};
}
Vec2 RectTransform::ScreenPointToAnchoredPosition(Vec2) const {
  return anchoredPosition;
}

}  // namespace rl
