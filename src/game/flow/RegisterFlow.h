#pragma once

namespace rl {
class BehaviourRegistry;
}

namespace rl::game {

/// The game flow: the controller, time, menus and panels, the boot loader, the feedback.
void RegisterFlowBehaviours(BehaviourRegistry& registry);

}  // namespace rl::game
