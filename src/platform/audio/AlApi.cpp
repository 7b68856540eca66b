/*
 * Defines a null pointer for each listed OpenAL function and fills them on the first Load, from
 * the linked functions in a browser and from the shared library elsewhere. Load must succeed
 * before a call goes through them.
 */
#include "platform/audio/AlApi.h"

#ifndef __EMSCRIPTEN__
#include "platform/core/SharedLibrary.h"
#endif

namespace rl::al {

#define RL_AL_DEFINE(name) decltype(&::name) name = nullptr;
RL_AL_FUNCTIONS(RL_AL_DEFINE)
#undef RL_AL_DEFINE

namespace {

#ifdef __EMSCRIPTEN__

std::string LoadOnce() {
#define RL_AL_LINK(function) function = &::function;
  RL_AL_FUNCTIONS(RL_AL_LINK)
#undef RL_AL_LINK
  return {};
}

#else

std::string LoadOnce() {
  // OpenAL Soft's runtime library, by its soname.
  SharedLibrary library("libopenal.so.1");
#define RL_AL_LOAD(function) \
  if (!library.Find(function, #function)) return library.Problem();
  RL_AL_FUNCTIONS(RL_AL_LOAD)
#undef RL_AL_LOAD
  return {};
}

#endif

}  // namespace

std::string Load() {
  // The static is initialised once, so a failure is remembered too and the library is not tried
  // again.
  static const std::string problem = LoadOnce();
  return problem;
}

}  // namespace rl::al
