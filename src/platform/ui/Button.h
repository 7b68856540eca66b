#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/ui/UiAction.h"
#include "platform/ui/UiControl.h"

namespace rl {

/// A control that runs its bound operations when it is clicked (pressed and released over it).
class Button final : public UiControl {
  RL_BEHAVIOUR(Button, UiControl)
 public:
  static void Describe(FieldList<Button>& f);

  std::vector<UiAction> onClick;  ///< run in order on each click
  /// Raised on each click after the bound operations; code may subscribe too.
  Event<> clicked;

  /// What a click does, also for code that presses the button directly.
  void Click();
  void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace rl
