/*
 * Adds the user-interface behaviours to a registry that the caller supplies, one Register call per
 * class. It keeps no state of its own, and a behaviour without a call here is not registered by
 * this function.
 */
#include "platform/ui/RegisterUi.h"

#include "platform/core/BehaviourRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenFlash.h"
#include "platform/ui/Text.h"

namespace rl {

void RegisterUiBehaviours(BehaviourRegistry& registry) {
  registry.Register<Canvas>();
  registry.Register<RectTransform>();
  registry.Register<Image>();
  registry.Register<Text>();
  registry.Register<ProgressBar>();
  registry.Register<Button>();
  registry.Register<Joystick>();
  registry.Register<ScreenFlash>();
}

}  // namespace rl
