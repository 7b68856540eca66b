/*
 * Enters the input behaviours in the caller's registry; the two swipe trackers go in separately
 * because each is its own class with its own event and flags.
 */
#include "game/input/RegisterInput.h"

#include "game/input/FloatingJoystick.h"
#include "game/input/NewSwipeManager.h"
#include "game/input/SwipeDetector.h"
#include "game/input/SwipeManager.h"
#include "platform/core/BehaviourRegistry.h"

namespace rl::game {

void RegisterInputBehaviours(BehaviourRegistry& registry) {
  registry.Register<SwipeManager>();
  registry.Register<NewSwipeManager>();
  registry.Register<SwipeDetector>();
  registry.Register<FloatingJoystick>();
}

}  // namespace rl::game
