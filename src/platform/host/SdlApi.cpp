#include "platform/host/SdlApi.h"

namespace rl::sdl {

RL_LIBRARY_TABLE_DEFINE(RL_SDL_FUNCTIONS)

// The runtime library by its soname, which every distribution's SDL2 package ships.
RL_LIBRARY_TABLE_LOAD(RL_SDL_FUNCTIONS, "libSDL2-2.0.so.0")

}  // namespace rl::sdl
