// Feeds arbitrary text to the animation loader, as a clip and as a controller (whose states may
// name the shipped clips). Each is read or refused with an AssetError.

#include <cstdint>

#include "FuzzScratch.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/AssetError.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/Resources.h"

namespace {

/// An assets folder holding the shipped clips and the input as "animations/Fuzz".
struct Assets {
  Assets() : dir(rl::fuzz::ScratchDir("animation")), resources(dir, registry) {
    std::filesystem::create_directories(dir / "animations");
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(RL_ASSETS_DIR) / "animations")) {
      std::error_code ignored;
      std::filesystem::create_symlink(entry.path(), dir / "animations" / entry.path().filename(),
                                      ignored);
    }
  }
  std::filesystem::path dir;
  rl::BehaviourRegistry registry;
  rl::Resources resources;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Assets assets;
  rl::fuzz::WriteBytes(assets.dir / "animations" / "Fuzz.json", data, size);
  try {
    rl::AnimationLibrary(assets.resources).Clip("animations/Fuzz");
  } catch (const rl::AssetError&) {
  }
  try {
    rl::AnimationLibrary(assets.resources).Controller("animations/Fuzz");
  } catch (const rl::AssetError&) {
  }
  return 0;
}
