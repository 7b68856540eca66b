#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/AudioSystem.h"

namespace rl {
class Engine;
class Host;
class InputScriptPlayer;
class Renderer;
}  // namespace rl

namespace rl::app {

/// What a launch of the game sets differently from host to host.
struct GameSetup {
  std::uint64_t seed = 0;    ///< the seed the engine was made with, for the log
  float renderScale = 1.0f;  ///< the scene's share of the resolution along each side
  AudioOutput audioOutput = AudioOutput::Speakers;
};

/// The engine-wide systems the host's frame loop draws with and the host reads the mix from.
struct GameSystems {
  Renderer& renderer;
  AudioSystem& audio;
};

/// Readies a new engine for the game on `host`, alike on every host: pins the date to the
/// replayed script's when `player` is given, logs the seed and the sound device, makes the
/// engine-wide systems in the order the frame needs them and registers the game's behaviours.
/// Call it once the host's log sinks are in place, so they get its lines.
GameSystems SetUpGame(Engine& engine, const Host& host, const GameSetup& setup,
                      const InputScriptPlayer* player);

/// The scene a launch starts in: the boot scene, else the main scene.
std::string FirstScene(Engine& engine);

}  // namespace rl::app
