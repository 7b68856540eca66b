#pragma once

namespace rl {

class BehaviourRegistry;

/// Registers Canvas, RectTransform, Image, Text, ProgressBar, Button and Joystick.
void RegisterUiBehaviours(BehaviourRegistry& registry);

}  // namespace rl
