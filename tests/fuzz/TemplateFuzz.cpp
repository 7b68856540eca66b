// Feeds arbitrary text to the loader of level templates, scenes and prefabs, with every game and
// engine behaviour registered and the shipped prefabs at hand for "template" includes. A file is
// either built or refused with an AssetError; anything else (a crash, another exception, a hang)
// is a fault.

#include <cstdint>
#include <string_view>

#include "game/RegisterGame.h"
#include "platform/core/AssetError.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/JsonText.h"
#include "platform/core/Resources.h"
#include "platform/core/TemplateParser.h"

namespace {

struct Loader {
  Loader() : resources(RL_ASSETS_DIR, registry) { rl::game::RegisterGameBehaviours(registry); }
  rl::BehaviourRegistry registry;
  rl::Resources resources;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Loader loader;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const nlohmann::json document = rl::ParseJsonText(text, "levels/Fuzz.json");
    rl::ParseTemplate("levels/Fuzz", "levels/Fuzz.json", document, loader.resources);
  } catch (const rl::AssetError&) {
  }
  loader.resources.ReleaseUnused();
  return 0;
}
