#include "platform/ui/UiSystem.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/UiControl.h"

namespace rl {

UiControl* UiSystem::PressedControl() const {
  return pressed_.Get();
}
void UiSystem::Add(Canvas& canvas) {
  canvases_.emplace_back(&canvas);
}
void UiSystem::Remove(Canvas&) {}
void UiSystem::OnInput(Scene*) {}
std::vector<UiDrawItem> UiSystem::CollectDrawList() const {
  return {};
}
RectTransform* UiSystem::FindElement(std::string_view) const {
  return nullptr;
}
UiControl* UiSystem::HitTest(Vec2) const {
  return nullptr;
}
std::vector<Canvas*> UiSystem::SortedCanvases() const {
  return {};
}
void UiSystem::Deliver(Scene&) {}

}  // namespace rl
