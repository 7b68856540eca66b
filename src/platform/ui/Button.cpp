/*
 * Turns a click, from the pointer or from code, into running the bound actions against the
 * button's scene, or against none when it is outside one.
 */
#include "platform/ui/Button.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(Button)

void Button::Describe(FieldList<Button>& f) {
  f.Field("onClick", &Button::onClick);
}

void Button::Click() {
  const Scene* scene = IsInScene() ? &GetScene() : nullptr;
  for (const UiAction& action : onClick) action.Run(scene);
  clicked.Raise();
}

void Button::OnPointerClick(const PointerEventData&) {
  Click();
}

}  // namespace rl
