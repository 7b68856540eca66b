#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/core/Math.h"
#include "platform/host/InputScript.h"

namespace rl {

class Engine;
class Host;
class Renderer;
class Scene;

struct FrameLoopConfig {
  std::optional<std::int64_t> frames;    ///< stop after this many frames
  std::optional<double> seconds;         ///< stop after this many seconds of unscaled time
  std::filesystem::path screenshotFile;  ///< written at the end of the run, when set
  int screenshotEvery = 0;               ///< also every this many frames, when above 0
  std::filesystem::path screenshotDir;   ///< where those go, as frame_000060.png
};

/// The main loop as one call per frame, so that any host can drive it: a desktop loop calls
/// Tick until it returns false; a browser would call it from its animation callback. Each tick
/// takes the host's events (recording them when asked), plays the input script's events for
/// the frame, runs the engine's frame (which renders), writes screenshots and shows the frame.
class FrameLoop {
 public:
  FrameLoop(Engine& engine, Host& host, Renderer& renderer, FrameLoopConfig config);

  void SetPlayer(InputScriptPlayer* player) { player_ = player; }
  /// Every host event is added here with its frame number.
  void SetRecorder(InputScript* recording) { recording_ = recording; }

  /// Runs one frame; false once the run is over (frames or seconds used up, the window closed,
  /// or the engine asked to quit). Throws std::runtime_error when a screenshot cannot be
  /// written or the input script names a missing element.
  bool Tick();
  /// Writes the end-of-run screenshot. Call once after the last Tick.
  void Finish();
  bool Done() const { return done_; }
  /// Mean wall time of the engine's frames so far (the simulation and the draw calls it issues,
  /// not the wait for the screen), in milliseconds; 0 before the first.
  double MeanFrameMilliseconds() const {
    return framesTimed_ ? frameSecondsSpent_ * 1000.0 / static_cast<double>(framesTimed_) : 0.0;
  }

 private:
  bool StopConditionMet() const;
  /// The sound device held or let go for the host's hold, without telling the game.
  void HoldSound(bool held);
  void WriteScreenshot(const std::filesystem::path& file);
  /// Shows the game as it stands, under the host's hold cover; no engine frame runs.
  void DrawHoldCover(Vec2 size);

  Engine& engine_;
  Host& host_;
  Renderer& renderer_;
  FrameLoopConfig config_;
  InputScriptPlayer* player_ = nullptr;
  InputScript* recording_ = nullptr;
  std::vector<ScriptEvent> events_;
  bool done_ = false;
  bool held_ = false;        ///< the host held the game at the last tick
  bool coverShown_ = false;  ///< the hold cover is on the screen
  double frameSecondsSpent_ = 0.0;
  std::int64_t framesTimed_ = 0;
};

/// A 64-bit hash of every object of the scene in hierarchy order: name, active flag and the
/// exact bits of its local position, rotation and scale. Equal runs give equal hashes.
std::uint64_t TransformHash(const Scene& scene);

}  // namespace rl
