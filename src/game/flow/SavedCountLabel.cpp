/*
 * Counts the people marked saved in the current level and turns that number into the label's
 * wording, afresh on each call of Words.
 */
#include "game/flow/SavedCountLabel.h"

#include "game/people/Ally.h"
#include "game/people/AllyManager.h"
#include "platform/core/FieldTraits.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(SavedCountLabel)

void SavedCountLabel::Describe(FieldList<SavedCountLabel>& f) {
  f.Field("singular", &SavedCountLabel::singular).Field("plural", &SavedCountLabel::plural);
}

int SavedCountLabel::SavedCount() {
  const AllyManager* people = CurrentPeople();
  if (people == nullptr) return 0;
  int saved = 0;
  for (const Ref<AllyController>& ally : people->allys) {
    if (ally && ally->Saved()) ++saved;
  }
  return saved;
}

std::string SavedCountLabel::TextFor(int count) const {
  // Exactly 1 takes the singular, so with the default wording 0 gives "0 PEOPLE SAVED".
  std::string text = count == 1 ? singular : plural;
  const std::size_t at = text.find("{n}");
  // Only the first "{n}" is replaced; wording without one is returned unchanged.
  if (at != std::string::npos) text.replace(at, 3, std::to_string(count));
  return text;
}

}  // namespace rl::game
