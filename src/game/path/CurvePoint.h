#pragma once

#include "platform/core/Behaviour.h"

namespace rl::game {

/// Marks the three points of a rescue line in level data; it does nothing in play.
class CurvePoint : public Behaviour {
  RL_BEHAVIOUR(CurvePoint, Behaviour)
};

}  // namespace rl::game
