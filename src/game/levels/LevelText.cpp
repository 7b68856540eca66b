/*
 * Loads the text as the only level over the given assets, then writes the resulting template back
 * out as text.
 */
#include "game/levels/LevelText.h"

#include "game/RegisterGame.h"
#include "game/levels/LevelManager.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/Resources.h"
#include "platform/core/TemplateWriter.h"

namespace rl::game {

std::string RewriteLevel(std::string_view text, const std::string& file,
                         const std::filesystem::path& assetsDir) {
  BehaviourRegistry registry;
  RegisterGameBehaviours(registry);
  Resources resources(assetsDir, registry);
  // Has to precede Load, which finds the text under the name it is given here.
  LevelManager::UseLevelAlone(resources, AssetText{file, std::string(text)});
  return WriteTemplate(*resources.Load(LevelManager::kLevelAloneName), file);
}

}  // namespace rl::game
