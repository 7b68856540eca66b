/*
 * Fires a camera shake and a screen flash once, from OnCreate, so creating the object is all it
 * takes to trigger them. Both receivers are looked up in the scene by type at that moment, and the
 * fields are read then too.
 */
#include "game/accidents/ImpactFeedback.h"

#include "game/levels/CameraShaker.h"
#include "platform/camera/CameraBrain.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/ui/ScreenFlash.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(ImpactFeedback)

void ImpactFeedback::Describe(FieldList<ImpactFeedback>& f) {
  f.Field("shakeSeconds", &ImpactFeedback::shakeSeconds)
      .Field("shakeAmplitude", &ImpactFeedback::shakeAmplitude)
      .Field("shakeFrequency", &ImpactFeedback::shakeFrequency)
      .Field("flashColor", &ImpactFeedback::flashColor)
      .Field("flashSeconds", &ImpactFeedback::flashSeconds);
}

void ImpactFeedback::OnCreate() {
  const auto* brain = GetScene().FindObjectOfType<CameraBrain>();
  // The shaker is looked for through the CameraBrain, so without a brain there is no shake.
  if (auto* shaker = brain ? brain->GetComponent<CameraShaker>() : nullptr) {
    shaker->ShakeCamera(shakeSeconds, shakeAmplitude, shakeFrequency);
  }
  if (auto* flash = GetScene().FindObjectOfType<ScreenFlash>()) {
    flash->Flash(flashColor, flashSeconds);
  }
}

}  // namespace rl::game
