#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {
class ParticleSystem;
}

namespace rl::game {

class PlayerController;

/// Kicks up dust behind the hero while he runs: plays the dust particles from the moment a run
/// starts and stops them when it ends (the puffs in the air live out their lifetime).
class RunDust : public Behaviour {
  RL_BEHAVIOUR(RunDust, Behaviour)
 public:
  static void Describe(FieldList<RunDust>& f);

  Ref<ParticleSystem> dust;  ///< usually at the hero's feet

  void OnCreate() override;
  void Update() override;

 private:
  Ref<PlayerController> hero_;
};

}  // namespace rl::game
