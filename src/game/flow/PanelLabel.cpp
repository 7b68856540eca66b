/*
 * Writes a derived label's Words into the Text on the same object at every enable, and does
 * nothing without a Text.
 */
#include "game/flow/PanelLabel.h"

#include "game/levels/LevelManager.h"
#include "platform/ui/Text.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(PanelLabel)

void PanelLabel::OnEnable() {
  if (Text* label = GetComponent<Text>()) label->SetText(Words());
}

const AllyManager* PanelLabel::CurrentPeople() {
  const LevelManager* levels = LevelManager::Instance;
  return levels ? levels->CurrentAllyManager() : nullptr;
}

}  // namespace rl::game
