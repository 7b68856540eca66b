/*
 * Registers the flow behaviours with the given registry and has GameController and SettingsMenu
 * register their actions as well.
 */
#include "game/flow/RegisterFlow.h"

#include "game/flow/CrashClearPanel.h"
#include "game/flow/FailureReasonLabel.h"
#include "game/flow/GameController.h"
#include "game/flow/GameEventFeedback.h"
#include "game/flow/ProgressNotice.h"
#include "game/flow/SavedCountLabel.h"
#include "game/flow/SceneLoader.h"
#include "game/flow/SettingsMenu.h"
#include "game/flow/TimeControl.h"
#include "game/flow/UIManager.h"
#include "platform/core/BehaviourRegistry.h"

namespace rl::game {

// A behaviour added to this group needs its own Register line here; one whose methods are called
// by name from data also needs its RegisterActions call.
void RegisterFlowBehaviours(BehaviourRegistry& registry) {
  registry.Register<GameController>();
  GameController::RegisterActions();
  registry.Register<TimeControl>();
  registry.Register<UIManager>();
  registry.Register<SceneLoader>();
  registry.Register<SettingsMenu>();
  SettingsMenu::RegisterActions();
  registry.Register<GameEventFeedback>();
  registry.Register<SavedCountLabel>();
  registry.Register<FailureReasonLabel>();
  registry.Register<CrashClearPanel>();
  registry.Register<ProgressNotice>();
}

}  // namespace rl::game
