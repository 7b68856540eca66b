#pragma once

namespace rl {

class BehaviourRegistry;

/// Mesh, skinned-mesh, line and trail renderers, particle systems, lights and render settings.
void RegisterRenderBehaviours(BehaviourRegistry& registry);

}  // namespace rl
