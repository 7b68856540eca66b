/*
 * Holds the one list that the spies and their tests share, and ties the spy classes to the
 * behaviour registry.
 */
#include "JournalSpies.h"

#include "platform/core/BehaviourRegistry.h"

namespace rl::test {

RL_DEFINE_BEHAVIOUR(JournalUi)
RL_DEFINE_BEHAVIOUR(JournalPlayer)
RL_DEFINE_BEHAVIOUR(JournalAccident)
RL_DEFINE_BEHAVIOUR(JournalAllies)
RL_DEFINE_BEHAVIOUR(JournalTrigger)
RL_DEFINE_BEHAVIOUR(JournalPath)
RL_DEFINE_BEHAVIOUR(JournalCameras)

std::vector<std::string>& Journal() {
  static std::vector<std::string> entries;
  return entries;
}

// JournalUi and JournalPlayer are defined above but not registered here, so this call alone does
// not add them.
void RegisterJournalSpies(BehaviourRegistry& registry) {
  registry.Register<JournalAccident>();
  registry.Register<JournalAllies>();
  registry.Register<JournalTrigger>();
  registry.Register<JournalPath>();
  registry.Register<JournalCameras>();
}

}  // namespace rl::test
