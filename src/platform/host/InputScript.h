#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace rl {

class Engine;

/// One thing the player did, at a frame: what input scripts hold and what hosts report.
struct ScriptEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, Tap, KeyDown, KeyUp, Pause, Resume };
  enum class Device { Mouse, Touch };
  std::int64_t frame = 1;  ///< applied just before this frame runs; the first frame is 1
  Type type = Type::PointerMove;
  Device device = Device::Mouse;
  int finger = 0;        ///< touches
  Vec2 position{0.0f};   ///< pixels, y up, on the script's screen
  Key key = Key::Space;  ///< keys
  std::string element;   ///< taps: the name of a visible user-interface element
};

/// A recorded or written session: a JSON file
///   {"version": 1, "screen": [540, 960], "events": [
///     {"frame": 30, "type": "pointerDown", "position": [270, 400], "device": "touch", "finger":
///     0},
///     {"frame": 31, "type": "pointerMove", "position": [300, 400]},
///     {"frame": 32, "type": "pointerUp", "position": [300, 400]},
///     {"frame": 90, "type": "tap", "element": "RestartButton"},
///     {"frame": 95, "type": "keyDown", "key": "Space"}, {"frame": 96, "type": "keyUp", "key":
///     "Space"},
///     {"frame": 120, "type": "pause"}, {"frame": 180, "type": "resume"}]}
/// Frames count from 1 and never go down; "device" is "mouse" (the default) or "touch". A
/// recording adds "frameSeconds", the real length of every frame, each above 0 and at most 1,
/// "wallClock", the date it began in whole seconds since 1970-01-01 UTC, and "seed", the seed of
/// its random numbers.
struct InputScript {
  static constexpr int kVersion = 1;
  Vec2 screenSize{540.0f, 960.0f};  ///< pixels of the screen the positions were made on
  std::vector<ScriptEvent> events;
  /// Real seconds of each frame from frame 1, when the script was recorded from a live session
  /// ("frameSeconds": [...]); a replay runs with them so that it repeats the session exactly.
  std::vector<float> frameSeconds;
  /// The date the session began, in seconds since 1970-01-01 UTC. A replay pins the engine's wall
  /// clock to it, so dates the game logs or saves repeat too; a written script without one
  /// replays from 2025-01-01.
  std::int64_t wallClock = kDefaultWallClock;
  static constexpr std::int64_t kDefaultWallClock = 1'735'689'600;
  /// 2200-01-01: the engine's clock counts nanoseconds in 64 bits, which end in 2262.
  static constexpr std::int64_t kMaxWallClock = 7'258'118'400;
  /// A day at 60 frames a second: a headless replay runs to its last event.
  static constexpr std::int64_t kMaxFrame = 24 * 3600 * 60;
  /// The seed of the session's random numbers ("seed"); scripts written before recordings kept
  /// it have none, and replay with the seed given to the replay, else 0.
  std::optional<std::uint64_t> seed;

  /// A script larger than this is refused unread: it holds hours of recorded frames, and reading
  /// takes about a dozen times its size.
  static constexpr std::uintmax_t kMaxFileBytes = 32 * 1024 * 1024;

  /// Throws AssetError naming the file, the event and the field at fault.
  static InputScript Load(const std::filesystem::path& file);
  /// Reads the script from JSON text; `file` names it in errors.
  static InputScript Parse(const std::string& text, const std::string& file);
  std::string ToJson() const;
  /// Writes the file beside its target first and renames it over, so a failed write keeps the
  /// previous file; false (with `error`) when it cannot.
  bool Save(const std::filesystem::path& file, std::string* error = nullptr) const;

 private:
  static InputScript ParseDocument(const nlohmann::json& root, const std::string& file);
};

/// Plays a script into the engine: before each frame runs, its events go to the input system
/// (positions scaled from the script's screen to this one) or pause and resume the application.
/// A tap presses the centre of the named element and releases it on the next frame.
class InputScriptPlayer {
 public:
  InputScriptPlayer(InputScript script, std::string file);
  /// Applies the events of `frame`; throws std::runtime_error when a tap names no visible
  /// element.
  void ApplyFrame(Engine& engine, std::int64_t frame, Vec2 screenSize);
  /// The frame of the last event, taps' releases included.
  std::int64_t LastFrame() const;
  /// The recorded frame times, if the script has them.
  const std::vector<float>& FrameSeconds() const { return script_.frameSeconds; }
  const InputScript& Script() const { return script_; }

 private:
  InputScript script_;
  std::string file_;
  std::size_t next_ = 0;
  std::vector<ScriptEvent> pending_;  ///< releases of taps, in screen pixels
};

/// Applies one event at once: input events are queued for the next input stage.
void ApplyScriptEvent(Engine& engine, const ScriptEvent& event);

}  // namespace rl
