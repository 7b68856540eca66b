#include "platform/audio/AlApi.h"

namespace rl::al {

RL_LIBRARY_TABLE_DEFINE(RL_AL_FUNCTIONS)

#ifdef __EMSCRIPTEN__
RL_LIBRARY_TABLE_LINK(RL_AL_FUNCTIONS)
#else
// OpenAL Soft's runtime library, by its soname.
RL_LIBRARY_TABLE_LOAD(RL_AL_FUNCTIONS, "libopenal.so.1")
#endif

}  // namespace rl::al
