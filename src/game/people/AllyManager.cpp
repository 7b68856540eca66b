#include "game/people/AllyManager.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(AllyManager)

void AllyManager::Describe(FieldList<AllyManager>& f) {
  f.Field("frameInterval", &AllyManager::frameInterval);
}

}  // namespace rl::game
