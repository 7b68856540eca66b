#pragma once

namespace rl {

class BehaviourRegistry;

/// Rigid bodies, the colliders and the joints, by the names asset files use.
void RegisterPhysicsBehaviours(BehaviourRegistry& registry);

}  // namespace rl
