/*
 * Turns the registered canvases into a draw list and routes the pointer to their controls.
 * Drawing, finding by name and hit testing all sort the canvases the same way and walk each object
 * tree in the same order, so what is drawn last is also what a press hits first. Deliver runs at
 * the input stage and keeps one press at a time: the control chosen when the button goes down
 * receives the drags and the release, wherever the pointer moves. Controls and canvases are held
 * through Ref and checked before use, as callbacks may destroy them.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiControl.h"

namespace rl {

UiControl* UiSystem::PressedControl() const {
  return pressed_.Get();
}

void UiSystem::Add(Canvas& canvas) {
  canvases_.emplace_back(&canvas);
}

void UiSystem::Remove(Canvas& canvas) {
  // Also drops references whose canvas is already gone.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

void UiSystem::SortedCanvases(std::vector<Canvas*>& live) const {
  live.clear();
  for (const Ref<Canvas>& c : canvases_) {
    // Canvases that are switched off stay registered and are merely skipped, so they return when
    // switched on again.
    if (!c || !c->IsActiveAndEnabled()) continue;
    // Insertion keeps canvases of one order as they came; a scene has a handful, and unlike
    // std::stable_sort this needs no buffer.
    auto at = live.end();
    while (at != live.begin() && (*(at - 1))->sortingOrder > c->sortingOrder) --at;
    // Orders 1, 0, 1 come out as 0, 1, 1 with the first 1 still ahead of the second, because the
    // loop steps back only past strictly greater orders.
    live.insert(at, c.Get());
  }
}

namespace {

// Visits the visible elements of a canvas in draw order: parents before children, earlier
// siblings before later ones.
template <class F>
void VisitElements(const SceneObject& object, F&& visit) {
  // An inactive object hides its whole subtree. One that merely lacks a RectTransform is not
  // visited itself, but its children are.
  if (!object.ActiveSelf() || object.IsDestroyPending()) return;
  if (const auto* rect = object.GetComponent<RectTransform>()) visit(*rect);
  for (const auto& child : object.Children()) VisitElements(*child, visit);
}

bool IsHitTarget(const SceneObject& object) {
  // A switched-off control lets the pointer through, its own images included; a plain panel
  // catches it.
  const std::vector<UiControl*> controls = object.GetComponents<UiControl>();
  // Once an object has any control, its controls alone decide; the image and text checks below are
  // not reached.
  if (!controls.empty()) {
    return std::any_of(controls.begin(), controls.end(),
                       [](const UiControl* c) { return c->Enabled(); });
  }
  if (const auto* image = object.GetComponent<Image>()) {
    if (image->Enabled() && image->raycastTarget) return true;
  }
  if (const auto* text = object.GetComponent<Text>()) {
    if (text->Enabled() && text->raycastTarget) return true;
  }
  return false;
}

// The nearest switched-on control on the object or above it.
UiControl* HandlerFor(const SceneObject& object) {
  // Lets a press on a label or icon inside a button reach the button, as the walk starts at the
  // object hit and climbs its parents.
  for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
    for (UiControl* control : o->GetComponents<UiControl>()) {
      if (control->IsActiveAndEnabled()) return control;
    }
  }
  return nullptr;
}

}  // namespace

std::vector<UiDrawItem> UiSystem::CollectDrawList() const {
  std::vector<UiDrawItem> items;
  CollectDrawList(items);
  return items;
}

void UiSystem::CollectDrawList(std::vector<UiDrawItem>& items) const {
  items.clear();
  SortedCanvases(drawCanvases_);
  for (Canvas* canvas : drawCanvases_) {
    const float pixels = canvas->ScaleFactor();
    VisitElements(canvas->Owner(), [&](const RectTransform& element) {
      const SceneObject& object = element.Owner();
      Rect layout;
      RectTransform::Placement toCanvas;
      element.Layout(layout, toCanvas);
      const Vec2 a = toCanvas.Apply(layout.min) * pixels;
      const Vec2 b = toCanvas.Apply(layout.max) * pixels;
      // A negative scale swaps the corners, so they are sorted again to keep min below max.
      const Rect rect{glm::min(a, b), glm::max(a, b)};
      // The smaller axis sets the corner radius, so uneven scaling cannot make it outgrow the
      // short side: at scale (2, 1) and 0.5 pixels per unit, a radius of 10 becomes 5.
      const float lengthScale =
          pixels * std::min(std::abs(toCanvas.scale.x), std::abs(toCanvas.scale.y));

      UiDrawItem base;
      base.element = &element;
      base.name = object.Name();
      base.rect = rect;
      if (const auto* image = object.GetComponent<Image>(); image && image->Enabled()) {
        UiDrawItem item = base;
        item.kind = UiDrawItem::Kind::Image;
        item.color = image->color;
        item.cornerRadius = image->cornerRadius * lengthScale;
        // Taken before the push, so it equals the item's index. One element can yield an image, a
        // bar and a text, stacked in that order.
        item.order = static_cast<int>(items.size());
        items.push_back(item);
      }
      if (const auto* bar = object.GetComponent<ProgressBar>(); bar && bar->Enabled()) {
        UiDrawItem item = base;
        item.kind = UiDrawItem::Kind::ProgressBar;
        item.color = bar->backgroundColor;
        item.fillColor = bar->fillColor;
        item.fill = std::clamp(bar->value, 0.0f, 1.0f);
        item.cornerRadius = bar->cornerRadius * lengthScale;
        item.order = static_cast<int>(items.size());
        items.push_back(item);
      }
      if (const auto* text = object.GetComponent<Text>(); text && text->Enabled()) {
        UiDrawItem item = base;
        item.kind = UiDrawItem::Kind::Text;
        item.color = text->color;
        // A view of the behaviour's own string, not a copy: the list must be used before that text
        // changes or its behaviour is destroyed.
        item.text = text->text;
        // Height follows the vertical scale alone: 48 units at 0.5 pixels per unit and scale 1
        // give 24 pixels. The shadow offset below keeps the sign of the scale, so it flips with a
        // mirrored element.
        item.fontSize = text->fontSize * pixels * std::abs(toCanvas.scale.y);
        item.alignment = text->alignment;
        item.shadowColor = text->shadowColor;
        item.shadowOffset = text->shadowOffset * pixels * toCanvas.scale;
        item.order = static_cast<int>(items.size());
        items.push_back(item);
      }
    });
  }
}

RectTransform* UiSystem::FindElement(std::string_view name) const {
  std::vector<Canvas*> canvases;
  SortedCanvases(canvases);
  for (Canvas* canvas : canvases) {
    RectTransform* found = nullptr;
    VisitElements(canvas->Owner(), [&](const RectTransform& element) {
      // The walk cannot stop early, so the null test is what keeps the first match from being
      // overwritten by later ones.
      if (found == nullptr && element.Owner().Name() == name) {
        found = const_cast<RectTransform*>(&element);
      }
    });
    if (found) return found;
  }
  return nullptr;
}

UiControl* UiSystem::HitTest(Vec2 screenPixel) const {
  // The topmost target under the pointer decides; a target without a switched-on control above
  // it (a plain panel) swallows the press.
  const SceneObject* topmost = nullptr;
  std::vector<Canvas*> canvases;
  SortedCanvases(canvases);
  for (Canvas* canvas : canvases) {
    VisitElements(canvas->Owner(), [&](const RectTransform& element) {
      if (IsHitTarget(element.Owner()) && element.ScreenRect().Contains(screenPixel)) {
        // Overwritten by each later match; as the walk follows draw order, the last one left is on
        // top.
        topmost = &element.Owner();
      }
    });
  }
  return topmost ? HandlerFor(*topmost) : nullptr;
}

void UiSystem::OnInput(Scene* scene) {
  if (scene != nullptr) Deliver(*scene);
}

void UiSystem::Deliver(Scene& scene) {
  Input& input = scene.GetEngine().GetSystem<Input>();
  const Vec2 position = input.MousePosition();
  // Checked anew before each delivery, since the control may have been destroyed or switched off
  // since the press.
  auto live = [this]() -> UiControl* {
    UiControl* control = pressed_.Get();
    return control && control->IsActiveAndEnabled() ? control : nullptr;
  };

  if (input.GetMouseButtonDown(0)) {
    pressing_ = true;
    pressPosition_ = lastPosition_ = position;
    pressed_ = HitTest(position);
    UiControl* control = live();
    // Set on every press, also to false, so a press on empty space does not inherit the capture of
    // the one before.
    input.SetPointerCaptured(control != nullptr && control->CapturesPointer());
    if (control != nullptr) {
      control->OnPointerDown(PointerEventData{position, pressPosition_, Vec2(0.0f)});
    }
  } else if (pressing_ && input.GetMouseButton(0) && position != lastPosition_) {
    const Vec2 delta = position - lastPosition_;
    // Advances even when no control is listening, so a later delta covers only the latest step.
    lastPosition_ = position;
    if (UiControl* control = live()) {
      control->OnDrag(PointerEventData{position, pressPosition_, delta});
    }
  }

  // Separate from the branches above, so a button pressed and released within one frame still gets
  // both events.
  if (pressing_ && input.GetMouseButtonUp(0)) {
    const PointerEventData event{position, pressPosition_, position - lastPosition_};
    pressing_ = false;
    UiControl* control = live();
    // Cleared before the callbacks, so PressedControl already reports null while they run.
    pressed_ = nullptr;
    if (control != nullptr) {
      Ref<UiControl> keep(control);
      control->OnPointerUp(event);
      // OnPointerUp may have destroyed, hidden or covered the control, so it is checked again and
      // the pointer hit-tested anew before a click is sent. A press dragged off the control ends
      // with the release alone.
      if (keep && keep->IsActiveAndEnabled() && HitTest(position) == keep.Get()) {
        keep->OnPointerClick(event);
      }
    }
  }
}

}  // namespace rl
