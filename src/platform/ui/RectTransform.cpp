/*
 * Works out where an element lies by climbing through its ancestors on each call. Layout asks
 * ParentSpace for the surrounding rectangle and map, places the element in it and adds the
 * element's own scale; ParentSpace in turn calls Layout on the parent, until a canvas, a missing
 * parent or an element that ignores the safe area ends the climb. ScreenRect carries the result on
 * to pixels, and ScreenPointToAnchoredPosition goes the opposite way.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/FieldTraits.h"
#include "platform/ui/Canvas.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(RectTransform)

void RectTransform::Describe(FieldList<RectTransform>& f) {
  f.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("size", &RectTransform::size)
      .Field("ignoreSafeArea", &RectTransform::ignoreSafeArea);
}

Vec2 RectTransform::Placement::Invert(Vec2 p) const {
  // A scale of zero has no inverse, so that axis is divided by 1 instead.
  const Vec2 safe(scale.x != 0.0f ? scale.x : 1.0f, scale.y != 0.0f ? scale.y : 1.0f);
  return (p - offset) / safe;
}

RectTransform* RectTransform::ParentRect() const {
  // The search starts at the parent object, since from the owner it would find this element
  // itself.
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
  // In a parent 1000 wide, anchors 0 and 1 with size -40 and pivot 0.5 give a width of 960
  // starting at 20, a margin of 20 on each side.
  const Vec2 mySize = (areaMax - areaMin) + size;
  const Vec2 anchorPoint = areaMin + (areaMax - areaMin) * pivot;
  const Vec2 min = anchorPoint + anchoredPosition - mySize * pivot;
  return Rect{min, min + mySize};
}

namespace {

// The map that scales an element's layout space about its pivot by its object's local scale.
RectTransform::Placement ScaleAbout(Vec2 pivotPoint, Vec2 scale) {
  // The offset keeps the pivot in place: for pivot 100 and scale 2 it is -100, so 100 maps to 100
  // and 110 to 120.
  return RectTransform::Placement{pivotPoint - pivotPoint * scale, scale};
}

}  // namespace

void RectTransform::ParentSpace(Rect& parentRect, Placement& parentToCanvas) const {
  const RectTransform* parent = ParentRect();
  const Canvas* canvas = GetCanvas();
  if (ignoreSafeArea && canvas != nullptr) {
    // parentToCanvas is left as the identity the caller passes in, which is how the ancestors'
    // scales drop out.
    parentRect = canvas->CanvasRect();
  } else if (parent != nullptr) {
    parent->Layout(parentRect, parentToCanvas);
    // Layout on a canvas's own element yields the whole screen, so the safe part replaces it here.
    if (const Canvas* own = parent->GetComponent<Canvas>()) parentRect = own->SafeRect();
  } else if (canvas != nullptr) {
    parentRect = canvas->SafeRect();
  } else {
    parentRect = Rect{};
  }
}

void RectTransform::Layout(Rect& layoutRect, Placement& toCanvas) const {
  if (const Canvas* canvas = GetComponent<Canvas>()) {
    layoutRect = canvas->CanvasRect();
    toCanvas = Placement{};
    return;
  }
  Rect parentRect;
  Placement parentToCanvas;
  ParentSpace(parentRect, parentToCanvas);
  layoutRect = LocalRect(parentRect);
  const Vec2 pivotPoint = layoutRect.min + layoutRect.Size() * pivot;
  const Vec3 s = Owner().GetTransform().LocalScale();
  // The element's own scale applies first and its ancestors' after it, because Then runs its
  // argument before itself.
  toCanvas = parentToCanvas.Then(ScaleAbout(pivotPoint, Vec2(s.x, s.y)));
}

Rect RectTransform::ScreenRect() const {
  Rect layout;
  Placement toCanvas;
  Layout(layout, toCanvas);
  const float pixels = ScaleFactor();
  Vec2 a = toCanvas.Apply(layout.min) * pixels;
  Vec2 b = toCanvas.Apply(layout.max) * pixels;
  // A negative scale swaps the corners, so they are sorted again.
  return Rect{glm::min(a, b), glm::max(a, b)};
}

Vec2 RectTransform::ScreenPointToAnchoredPosition(Vec2 screenPixel) const {
  Rect parentRect;
  Placement parentToCanvas;
  if (const Canvas* own = GetComponent<Canvas>()) {
    parentRect = own->CanvasRect();
  } else {
    // The same space Layout places the element in, safe area and all.
    ParentSpace(parentRect, parentToCanvas);
  }
  // The pivot is the fixed point of the element's own scale, so only the parents' maps count.
  const Vec2 target = parentToCanvas.Invert(screenPixel / ScaleFactor());
  const Vec2 areaMin = parentRect.min + parentRect.Size() * anchorMin;
  const Vec2 areaMax = parentRect.min + parentRect.Size() * anchorMax;
  // LocalRect puts the pivot at the anchor point plus anchoredPosition, so subtracting the anchor
  // point gives the position back.
  return target - (areaMin + (areaMax - areaMin) * pivot);
}

}  // namespace rl
