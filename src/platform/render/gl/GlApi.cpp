/*
 * Defines the GL function pointers as null and fills them by name in Load, which stops at the
 * first one missing.
 */
#include "platform/render/gl/GlApi.h"

namespace rl::gl {

#define RL_GL_DEFINE(type, name) type name = nullptr;
RL_GL_FUNCTIONS(RL_GL_DEFINE)
#undef RL_GL_DEFINE

const char* Load(GetProcAddress getProc) {
#define RL_GL_LOAD(type, name)                   \
  name = reinterpret_cast<type>(getProc(#name)); \
  if (name == nullptr) return #name;
  RL_GL_FUNCTIONS(RL_GL_LOAD)
#undef RL_GL_LOAD
  return nullptr;
}

}  // namespace rl::gl
