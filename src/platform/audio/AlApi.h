#pragma once

// The OpenAL functions the game uses. On the desktop they are loaded at run time when a sound
// device is first opened rather than linked: a run without sound (headless, the tests) then never
// maps OpenAL Soft and the sound libraries it brings, which would cost its start-up their loading
// and lengthen every symbol look-up of the GL driver's own loading after them. In the browser
// they are emscripten's own, linked in.
#include <AL/al.h>
#include <AL/alc.h>

#include <string>

#include "platform/core/SharedLibrary.h"

namespace rl::al {

#define RL_AL_FUNCTIONS(X) \
  X(alBufferData)          \
  X(alDeleteBuffers)       \
  X(alDeleteSources)       \
  X(alDistanceModel)       \
  X(alGenBuffers)          \
  X(alGenSources)          \
  X(alGetError)            \
  X(alGetSourcei)          \
  X(alGetString)           \
  X(alListenerf)           \
  X(alListenerfv)          \
  X(alSourcePlay)          \
  X(alSourceStop)          \
  X(alSourcef)             \
  X(alSourcefv)            \
  X(alSourcei)             \
  X(alcCloseDevice)        \
  X(alcCreateContext)      \
  X(alcDestroyContext)     \
  X(alcGetProcAddress)     \
  X(alcIsExtensionPresent) \
  X(alcMakeContextCurrent) \
  X(alcOpenDevice)

RL_LIBRARY_TABLE_DECLARE(RL_AL_FUNCTIONS)

/// Loads OpenAL and every function above (see RL_LIBRARY_TABLE_LOAD).
std::string Load();

}  // namespace rl::al
