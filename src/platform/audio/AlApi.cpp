#include "platform/audio/AlApi.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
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

// OpenAL Soft's runtime library (its soname).
constexpr const char* kLibrary = "libopenal.so.1";

std::string LoadOnce() {
  // Never closed: the mixer's thread and the device belong to it until the process ends.
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    return std::string("cannot load ") + kLibrary + ": " + (reason ? reason : "unknown reason");
  }
#define RL_AL_LOAD(function)                                                  \
  function = reinterpret_cast<decltype(function)>(dlsym(library, #function)); \
  if (function == nullptr) return std::string(kLibrary) + " has no " #function;
  RL_AL_FUNCTIONS(RL_AL_LOAD)
#undef RL_AL_LOAD
  return {};
}

#endif

}  // namespace

std::string Load() {
  static const std::string problem = LoadOnce();
  return problem;
}

}  // namespace rl::al
