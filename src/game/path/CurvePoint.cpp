/*
 * Defines the behaviour type and adds no fields or callbacks.
 */
#include "game/path/CurvePoint.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(CurvePoint)

}  // namespace rl::game
