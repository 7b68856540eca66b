// Feeds arbitrary text to the loader of level templates, scenes and prefabs, with every game and
// engine behaviour registered and the shipped prefabs at hand for "template" includes. A file is
// either built or refused with an AssetError; anything else (a crash, another exception, a hang)
// is a fault.
//
// Text that reads as a level is then played: it is the only level of the shipped game scene,
// which loads it the way it loads a level from the player's progress, and a player taps to start
// it, bends the line, lets the hero run and watches for a second or two. A level the loader
// refuses leaves the game with no level, which must be just as safe.

#include <cstdint>
#include <string_view>

#include "FuzzScratch.h"
#include "game/RegisterGame.h"
#include "game/flow/GameController.h"
#include "game/input/FloatingJoystick.h"
#include "game/input/SwipeManager.h"
#include "game/levels/LevelManager.h"
#include "platform/core/AssetError.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonText.h"
#include "platform/core/Resources.h"
#include "platform/core/TemplateParser.h"

namespace {

struct Loader {
  Loader() : resources(RL_ASSETS_DIR, registry) { rl::game::RegisterGameBehaviours(registry); }
  rl::BehaviourRegistry registry;
  rl::Resources resources;
};

/// An assets folder of the shipped files, but for its one level: the fuzzed text.
struct PlayFolder {
  PlayFolder() : root(rl::fuzz::ScratchDir("template")), assets(root / "assets") {
    std::filesystem::create_directories(assets / "levels");
    for (const char* folder : {"scenes", "prefabs", "animations", "meshes", "fonts"}) {
      std::filesystem::create_directory_symlink(std::filesystem::path(RL_ASSETS_DIR) / folder,
                                                assets / folder);
    }
    std::filesystem::create_directories(root / "data");
  }
  std::filesystem::path root;
  std::filesystem::path assets;
};

/// Frames at 60 a second: the level's creation and first frames, the tap that starts it, a drag
/// that bends the line, the release that sends the hero, and what follows.
void Play(const PlayFolder& folder, const std::uint8_t* data, std::size_t size) {
  rl::fuzz::WriteBytes(folder.assets / "levels" / "AccidentLevel1.json", data, size);
  rl::EngineConfig config;
  config.assetsDir = folder.assets;
  config.dataDir = folder.root / "data";
  config.clock = std::make_unique<rl::ManualClock>(1.0f / 60.0f);
  config.seed = 1;
  rl::Engine engine(std::move(config));
  rl::game::RegisterGameBehaviours(engine.Registry());
  rl::game::GameController::PlayerData = rl::game::PlayerData{1, 1, 1};
  engine.LoadScene("MainScene");
  engine.RunFrames(3);
  using rl::game::SwipeManager;
  SwipeManager::OnSwipe.Raise(SwipeManager::SwipeAction{{}, 0, true});
  engine.RunFrames(30);
  for (int i = 0; i < 10; ++i) {
    SwipeManager::OnSwipe.Raise(SwipeManager::SwipeAction{rl::Vec3(1, 0, 0), 40.0f, false});
    engine.RunFrames(1);
  }
  rl::game::FloatingJoystick::IsDragging.Raise(true);
  engine.RunFrames(1);
  rl::game::FloatingJoystick::IsDragging.Raise(false);
  engine.RunFrames(60);
  rl::game::GameController::PlayerData.reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Loader loader;
  static const PlayFolder folder;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  bool playable = false;
  try {
    const nlohmann::json document = rl::ParseJsonText(text, "levels/Fuzz.json");
    const auto level =
        rl::ParseTemplate("levels/Fuzz", "levels/Fuzz.json", document, loader.resources);
    // Only what the loader would play is worth the game scene's time; the rest it skips, as
    // the parse has just shown.
    playable = !rl::game::LevelManager::Unplayable(*level);
  } catch (const rl::AssetError&) {
  }
  loader.resources.ReleaseUnused();
  if (playable) Play(folder, data, size);
  return 0;
}
