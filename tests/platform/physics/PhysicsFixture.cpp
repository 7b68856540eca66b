#include "PhysicsFixture.h"

namespace rl::test {

RL_DEFINE_BEHAVIOUR(ContactProbe)

}  // namespace rl::test
