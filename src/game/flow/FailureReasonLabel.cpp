/*
 * Chooses one of three texts for a failure from the people's hit flags and the hero's run count.
 * The inherited OnEnable calls Words, which consults the hero only after APersonWasHit has found
 * someone.
 */
#include "game/flow/FailureReasonLabel.h"

#include <algorithm>

#include "game/hero/PlayerController.h"
#include "game/people/Ally.h"
#include "game/people/AllyManager.h"
#include "platform/core/FieldTraits.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(FailureReasonLabel)

void FailureReasonLabel::Describe(FieldList<FailureReasonLabel>& f) {
  f.Field("tooLateText", &FailureReasonLabel::tooLateText)
      .Field("missedText", &FailureReasonLabel::missedText)
      .Field("heroHitText", &FailureReasonLabel::heroHitText);
}

bool FailureReasonLabel::APersonWasHit() {
  const AllyManager* people = CurrentPeople();
  if (people == nullptr) return false;
  return std::any_of(people->allys.begin(), people->allys.end(),
                     [](const Ref<AllyController>& ally) { return ally && ally->WasHit(); });
}

std::string FailureReasonLabel::Words() const {
  if (!APersonWasHit()) return heroHitText;
  const PlayerController* hero = PlayerController::Instance;
  // A missing hero counts as one who never set off, giving tooLateText; one started run is enough
  // for missedText.
  return hero != nullptr && hero->RunsStarted() > 0 ? missedText : tooLateText;
}

}  // namespace rl::game
