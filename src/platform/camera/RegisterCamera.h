#pragma once

namespace rl {

class BehaviourRegistry;

/// Registers Camera, VirtualCamera, CameraNoise and CameraBrain.
void RegisterCameraBehaviours(BehaviourRegistry& registry);

}  // namespace rl
