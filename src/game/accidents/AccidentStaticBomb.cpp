/*
 * Sets the whole accident off in one step, with no approach: StartAccident goes straight on to
 * AccidentNear, which grows the blast sphere, plays the particles, switches the view, copies the
 * main effect and slows time. The started flag keeps that to one run, and the particles are
 * stopped on the first frame and again on every reset.
 */
#include "game/accidents/AccidentStaticBomb.h"

#include "game/accidents/AccidentColliderController.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ParticleSystem.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(AccidentStaticBomb)

namespace {
ParticleSystem* BombParticles(const Ref<SceneObject>& bomb) {
  SceneObject* object = bomb.Get();
  return object != nullptr ? object->GetComponent<ParticleSystem>() : nullptr;
}
}  // namespace

void AccidentStaticBomb::OnFirstFrame() {
  // Nothing shows before the blast.
  if (ParticleSystem* particles = BombParticles(accidentObject)) particles->Stop(true);
}

void AccidentStaticBomb::StartAccident() {
  AccidentNear();
}

void AccidentStaticBomb::AccidentNear() {
  // AccidentTrigger calls this again when a tagged collider enters; past this line that would copy
  // the effect and grow the sphere a second time.
  if (started) return;
  started = true;
  MarkTriggerFired();
  // A level without a blast sphere still goes off, only without the growing sphere.
  if (AccidentColliderController* sphere = accidentColliderController.Get()) {
    sphere->StartColliderSizeUp();
  }
  if (ParticleSystem* particles = BombParticles(accidentObject)) particles->Play(true);
  SwitchCamera(CameraView::Point1);
  if (SceneObject* bomb = accidentObject.Get()) {
    SpawnMainEffect(*bomb);
  }
  SetTimescale(slowModeTimeScale);
}

void AccidentStaticBomb::ResetPositions() {
  AccidentController::ResetPositions();
  if (ParticleSystem* particles = BombParticles(accidentObject)) {
    particles->Stop(true);
    particles->Clear(true);
  }
  if (AccidentColliderController* sphere = accidentColliderController.Get()) {
    sphere->ResetToDefault();
  }
}

}  // namespace rl::game
