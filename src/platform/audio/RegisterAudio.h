/*
 * Declares the registration function for audio behaviours; the forward declaration spares an
 * include.
 */
#pragma once

namespace rl {

class BehaviourRegistry;

void RegisterAudioBehaviours(BehaviourRegistry& registry);

}  // namespace rl
