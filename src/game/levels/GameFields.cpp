/*
 * Fills a registry local to the call, opens the assets over it, and returns the description of
 * both as text.
 */
#include "game/levels/GameFields.h"

#include "game/RegisterGame.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/RegistryDescription.h"
#include "platform/core/Resources.h"

namespace rl::game {

std::string DescribeGameFields(const std::filesystem::path& assetsDir) {
  BehaviourRegistry registry;
  RegisterGameBehaviours(registry);
  Resources resources(assetsDir, registry);
  return DescribeRegistry(registry, resources);
}

}  // namespace rl::game
