#include "game/flow/FailureReasonLabel.h"

#include "game/levels/LevelManager.h"
#include "game/people/Ally.h"
#include "game/people/AllyManager.h"
#include "game/people/RagdollSwitch.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(FailureReasonLabel)

void FailureReasonLabel::Describe(FieldList<FailureReasonLabel>& f) {
  f.Field("personHitText", &FailureReasonLabel::personHitText)
      .Field("heroHitText", &FailureReasonLabel::heroHitText);
}

bool FailureReasonLabel::APersonWasHit() {
  const LevelManager* levels = LevelManager::Instance;
  const AllyManager* people = levels ? levels->CurrentAllyManager() : nullptr;
  if (people == nullptr) return false;
  for (const Ref<AllyController>& ally : people->allys) {
    if (!ally) continue;
    // A hit person goes limp; one without limbs is thrown whole, its body no longer kinematic.
    if (const RagdollHelper* ragdoll = ally->ragdollHelper.Get()) {
      if (ragdoll->Ragdolled()) return true;
    } else if (const auto* body = ally->GetComponent<Rigidbody>(); body && !body->IsKinematic()) {
      return true;
    }
  }
  return false;
}

void FailureReasonLabel::OnEnable() {
  if (Text* label = GetComponent<Text>()) {
    label->SetText(APersonWasHit() ? personHitText : heroHitText);
  }
}

}  // namespace rl::game
