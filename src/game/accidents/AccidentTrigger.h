#pragma once

#include "platform/core/Behaviour.h"

namespace rl::game {

/// The trigger volume whose first entry by an "AccidentObject" collider after the level start
/// starts the accident's second stage; while `started` the rescue line may be bent.
class AccidentTrigger : public Behaviour {
  RL_BEHAVIOUR(AccidentTrigger, Behaviour)
 public:
  bool started = false;

  void ResetToDefault() { started = false; }

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace rl::game
