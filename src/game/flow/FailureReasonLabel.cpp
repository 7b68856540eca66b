/*
 * Chooses the failure text each time the label is enabled by asking the current level's people
 * afresh whether one was hit; no answer is kept between showings.
 */
#include "game/flow/FailureReasonLabel.h"

#include <algorithm>

#include "game/levels/LevelManager.h"
#include "game/people/Ally.h"
#include "game/people/AllyManager.h"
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
  // Without a level manager or its people the answer is false, as it is for an empty list, so the
  // label then shows heroHitText.
  if (people == nullptr) return false;
  return std::any_of(people->allys.begin(), people->allys.end(),
                     [](const Ref<AllyController>& ally) { return ally && ally->WasHit(); });
}

void FailureReasonLabel::OnEnable() {
  if (Text* label = GetComponent<Text>()) {
    label->SetText(APersonWasHit() ? personHitText : heroHitText);
  }
}

}  // namespace rl::game
