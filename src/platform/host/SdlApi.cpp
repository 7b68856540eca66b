#include "platform/host/SdlApi.h"

#include "platform/core/SharedLibrary.h"

namespace rl::sdl {

#define RL_SDL_DEFINE(name) decltype(&::name) name = nullptr;
RL_SDL_FUNCTIONS(RL_SDL_DEFINE)
#undef RL_SDL_DEFINE

namespace {

std::string LoadOnce() {
  // The runtime library by its soname, which every distribution's SDL2 package ships.
  SharedLibrary library("libSDL2-2.0.so.0");
#define RL_SDL_LOAD(function) \
  if (!library.Find(function, #function)) return library.Problem();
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
