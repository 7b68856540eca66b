/*
 * Registers SoundSource with the given registry, the one audio behaviour added here.
 */
#include "platform/audio/RegisterAudio.h"

#include "platform/audio/SoundSource.h"
#include "platform/core/BehaviourRegistry.h"

namespace rl {

void RegisterAudioBehaviours(BehaviourRegistry& registry) {
  registry.Register<SoundSource>();
}

}  // namespace rl
