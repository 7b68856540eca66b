#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl::game {

/// Removes its object a while after it was created: for effect copies that nothing tracks, so
/// that a level full of explosions does not leave them in the scene for good.
class TimedDestroy : public Behaviour {
  RL_BEHAVIOUR(TimedDestroy, Behaviour)
 public:
  static void Describe(FieldList<TimedDestroy>& f);

  float seconds = 3.0f;  ///< game time from creation to removal

  void OnCreate() override;

 private:
  Routine DestroyLater();
};

}  // namespace rl::game
