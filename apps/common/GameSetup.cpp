#include "GameSetup.h"

#include <chrono>

#include "game/RegisterGame.h"
#include "platform/core/Engine.h"
#include "platform/host/Host.h"
#include "platform/host/InputScript.h"
#include "platform/input/Input.h"
#include "platform/render/gl/Renderer.h"

namespace rl::app {

GameSystems SetUpGame(Engine& engine, const Host& host, const GameSetup& setup,
                      const InputScriptPlayer* player) {
  if (player) {
    engine.PinWallClock(
        std::chrono::system_clock::time_point(std::chrono::seconds(player->Script().wallClock)));
  }
  // With this line a launch that drew a surprising level can be played again with its seed.
  engine.GetLog().Write("Random seed " + std::to_string(setup.seed));
  // Touches are read in the drawable's pixels, so input learns its size before any scene runs.
  engine.GetSystem<Input>().SetScreenSize(host.DrawableSize());
  game::RegisterGameBehaviours(engine.Registry());
  RendererConfig renderConfig;
  renderConfig.gles = host.IsGles();
  renderConfig.assetsDir = engine.GetResources().AssetsDir();
  Renderer& renderer = engine.GetSystem<Renderer>(renderConfig);
  renderer.SetRenderScale(setup.renderScale);
  AudioSystem& audio = engine.GetSystem<AudioSystem>(engine, setup.audioOutput);
  if (setup.audioOutput != AudioOutput::Silent) engine.GetLog().Write(audio.Device().Description());
  return GameSystems{renderer, audio};
}

std::string FirstScene(Engine& engine) {
  return engine.GetResources().Exists("scenes/Boot") ? "Boot" : "MainScene";
}

}  // namespace rl::app
