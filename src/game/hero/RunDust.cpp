/*
 * Keeps a particle system in step with the hero's isRunning flag, polled each update from the
 * PlayerController looked up at creation.
 */
#include "game/hero/RunDust.h"

#include "game/hero/PlayerController.h"
#include "platform/core/FieldTraits.h"
#include "platform/render/ParticleSystem.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(RunDust)

void RunDust::Describe(FieldList<RunDust>& f) {
  f.Field("dust", &RunDust::dust);
}

void RunDust::OnCreate() {
  hero_ = GetComponent<PlayerController>();
}

void RunDust::Update() {
  ParticleSystem* particles = dust.Get();
  const PlayerController* hero = hero_.Get();
  if (particles == nullptr || hero == nullptr) return;
  // Comparing with IsPlaying limits Play and Stop to changes; a steady run calls neither.
  if (hero->isRunning && !particles->IsPlaying()) particles->Play();
  if (!hero->isRunning && particles->IsPlaying()) particles->Stop();
}

}  // namespace rl::game
