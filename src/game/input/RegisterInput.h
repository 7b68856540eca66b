#pragma once

namespace rl {
class BehaviourRegistry;
}

namespace rl::game {

/// The swipe tracker, the direction detector and the joystick control.
void RegisterInputBehaviours(BehaviourRegistry& registry);

}  // namespace rl::game
