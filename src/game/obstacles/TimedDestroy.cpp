/*
 * Starts a routine on creation that waits the configured time and then destroys its own object.
 */
#include "game/obstacles/TimedDestroy.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(TimedDestroy)

void TimedDestroy::Describe(FieldList<TimedDestroy>& f) {
  f.Field("seconds", &TimedDestroy::seconds).Unit(FieldUnit::Seconds);
}

void TimedDestroy::OnCreate() {
  StartRoutine(DestroyLater());
}

Routine TimedDestroy::DestroyLater() {
  co_await WaitForSeconds{seconds};
  // Something else may have requested the destruction during the wait.
  if (!Owner().IsDestroyPending()) GetScene().Destroy(Owner());
}

}  // namespace rl::game
