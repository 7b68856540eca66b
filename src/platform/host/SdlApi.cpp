#include "platform/host/SdlApi.h"

#include <dlfcn.h>

namespace rl::sdl {

#define RL_SDL_DEFINE(name) decltype(&::name) name = nullptr;
RL_SDL_FUNCTIONS(RL_SDL_DEFINE)
#undef RL_SDL_DEFINE

namespace {

// The runtime library's own name (its soname), which every distribution's SDL2 package ships.
constexpr const char* kLibrary = "libSDL2-2.0.so.0";

std::string LoadOnce() {
  // Never closed: SDL keeps threads and handlers of its own until the process ends.
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    return std::string("cannot load ") + kLibrary + ": " + (reason ? reason : "unknown reason");
  }
#define RL_SDL_LOAD(function)                                                 \
  function = reinterpret_cast<decltype(function)>(dlsym(library, #function)); \
  if (function == nullptr) return std::string(kLibrary) + " has no " #function;
  RL_SDL_FUNCTIONS(RL_SDL_LOAD)
#undef RL_SDL_LOAD
  return {};
}

}  // namespace

std::string Load() {
  static const std::string problem = LoadOnce();
  return problem;
}

}  // namespace rl::sdl
