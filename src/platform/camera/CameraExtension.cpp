/*
 * Holds only the behaviour definition of the abstract extension hook.
 */
#include "platform/camera/CameraExtension.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(CameraExtension)

}  // namespace rl
