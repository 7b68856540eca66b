#pragma once

// The SDL2 functions the window host uses, loaded at run time when the first window opens rather
// than linked: a headless run then never maps SDL2 and the thirty-odd libraries it brings (sound
// servers, X11, Wayland, D-Bus), which would cost its start-up their loading and lengthen every
// symbol look-up of the GL driver's own loading after them (about 10 ms of CPU here).
#include <SDL.h>

#include <string>

#include "platform/core/SharedLibrary.h"

namespace rl::sdl {

#define RL_SDL_FUNCTIONS(X)      \
  X(SDL_CreateWindow)            \
  X(SDL_Delay)                   \
  X(SDL_DestroyWindow)           \
  X(SDL_GL_CreateContext)        \
  X(SDL_GL_DeleteContext)        \
  X(SDL_GL_GetDrawableSize)      \
  X(SDL_GL_GetProcAddress)       \
  X(SDL_GL_GetSwapInterval)      \
  X(SDL_GL_ResetAttributes)      \
  X(SDL_GL_SetAttribute)         \
  X(SDL_GL_SetSwapInterval)      \
  X(SDL_GL_SwapWindow)           \
  X(SDL_GetCurrentVideoDriver)   \
  X(SDL_GetError)                \
  X(SDL_GetPerformanceCounter)   \
  X(SDL_GetPerformanceFrequency) \
  X(SDL_GetWindowSize)           \
  X(SDL_Init)                    \
  X(SDL_PollEvent)               \
  X(SDL_Quit)                    \
  X(SDL_SetHint)

RL_LIBRARY_TABLE_DECLARE(RL_SDL_FUNCTIONS)

/// Loads SDL2 and every function above (see RL_LIBRARY_TABLE_LOAD).
std::string Load();

}  // namespace rl::sdl
