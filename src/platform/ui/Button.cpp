#include "platform/ui/Button.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(Button)

void Button::Describe(FieldList<Button>& f) {
  f.Field("onClick", &Button::onClick);
}

void Button::Click() {
  for (const UiAction& action : onClick) action.Run();
  clicked.Raise();
}

void Button::OnPointerClick(const PointerEventData&) {
  Click();
}

}  // namespace rl
