/*
 * Enters the behaviours of this folder in the registry and offers some of their methods to the UI
 * as named actions.
 */
#include "game/people/RegisterPeople.h"

#include "game/people/Ally.h"
#include "game/people/AllyManager.h"
#include "game/people/EnemiesManager.h"
#include "game/people/EnemyCapsule.h"
#include "game/people/RagdollImpactTool.h"
#include "game/people/RagdollSwitch.h"
#include "game/people/Stickman.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/ui/UiAction.h"

namespace rl::game {

void RegisterPeopleBehaviours(BehaviourRegistry& registry) {
  registry.Register<AllyManager>();
  registry.Register<AllyController>();
  registry.Register<EnemiesManager>();
  // Level cues start, stop and reset the enemies; the game flow does not.
  UiActions::Register<EnemiesManager>("StartAll", &EnemiesManager::StartAll);
  // The text is what an action is registered under and is separate from the method, so renaming
  // the method leaves the name unchanged.
  UiActions::Register<EnemiesManager>("StopAll", &EnemiesManager::StopAll);
  UiActions::Register<EnemiesManager>("ResetValues", &EnemiesManager::ResetValues);
  registry.Register<PatrolEnemyCapsule>();
  registry.Register<Stickman>();
  registry.Register<StickmanBlue>();
  // The blue figure lists its own actions, so new ones belong in its RegisterActions.
  StickmanBlue::RegisterActions();
  registry.Register<StairDismount>();
  registry.Register<RagdollHelper>();
  registry.Register<RagdollPartScript>();
  registry.Register<RagdollScript>();
}

}  // namespace rl::game
