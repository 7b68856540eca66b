#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/RegisterGame.h"
#include "game/flow/UIManager.h"
#include "game/progress/SaveSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/host/FrameLoop.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/InputScript.h"
#include "platform/input/Input.h"
#include "platform/render/gl/Renderer.h"

namespace rl::bench {

/// The shipped game on one of its levels, as a player starts it: the progress file names the
/// level, the game boots, a tap in the middle of the screen at kTapFrame starts the level. Every
/// Tick is one whole frame of the real loop at 60 frames a second.
struct ShippedLevel {
  static constexpr std::int64_t kTapFrame = 200;

  /// The assets the game reads: RL_BENCH_ASSETS_DIR when set (another tree's assets, to measure
  /// its levels with this build in the same sitting), else the source tree's.
  static std::string AssetsDir() {
    const char* dir = std::getenv("RL_BENCH_ASSETS_DIR");
    return dir != nullptr ? dir : RL_ASSETS_DIR;
  }

  /// `beforeRenderer` makes engine systems that must run ahead of the renderer.
  template <class BeforeRenderer>
  ShippedLevel(int level, int width, int height, BeforeRenderer beforeRenderer)
      : host(width, height, 1), engine(MakeConfig()) {
    game::SaveSystem::SavePlayerData(engine, game::PlayerData{133800000000000000, 1, level});
    engine.GetSystem<Input>().SetScreenSize(host.DrawableSize());
    game::RegisterGameBehaviours(engine.Registry());
    beforeRenderer(engine);
    RendererConfig config;
    config.assetsDir = AssetsDir();
    renderer = &engine.GetSystem<Renderer>(config);
    InputScript script;
    script.screenSize = host.DrawableSize();
    const Vec2 centre = host.DrawableSize() * 0.5f;
    script.events.push_back(
        {kTapFrame, ScriptEvent::Type::PointerDown, ScriptEvent::Device::Touch, 0, centre});
    script.events.push_back(
        {kTapFrame + 2, ScriptEvent::Type::PointerUp, ScriptEvent::Device::Touch, 0, centre});
    player = std::make_unique<InputScriptPlayer>(std::move(script), "tap to start");
    loop = std::make_unique<FrameLoop>(engine, host, *renderer, FrameLoopConfig{});
    loop->SetPlayer(player.get());
    engine.LoadScene(engine.GetResources().Exists("scenes/Boot") ? "Boot" : "MainScene");
  }
  explicit ShippedLevel(int level, int width = 540, int height = 960)
      : ShippedLevel(level, width, height, [](Engine&) {}) {}

  void Tick() { loop->Tick(); }
  std::int64_t Frame() const { return engine.GetTime().FrameCount(); }
  /// The end-of-level panel (won or lost) is up.
  static bool PanelShown() {
    const game::UIManager* ui = game::UIManager::Instance;
    if (!ui) return false;
    for (const Ref<SceneObject>* panel : {&ui->endLevelPanel, &ui->restartPanel}) {
      if (const SceneObject* p = panel->Get(); p && p->ActiveInHierarchy()) return true;
    }
    return false;
  }

  HeadlessHost host;
  Engine engine;
  Renderer* renderer = nullptr;
  std::unique_ptr<InputScriptPlayer> player;
  std::unique_ptr<FrameLoop> loop;

 private:
  static EngineConfig MakeConfig() {
    EngineConfig config;
    config.assetsDir = AssetsDir();
    config.dataDir = std::filesystem::temp_directory_path() / "rescue-line-bench-shipped-level";
    std::filesystem::remove_all(config.dataDir);
    std::filesystem::create_directories(config.dataDir);
    config.clock = std::make_unique<ManualClock>(1.0f / 60.0f);
    return config;
  }
};

}  // namespace rl::bench
