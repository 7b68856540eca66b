#include "GameApp.h"

#include <stdlib.h>  // mkdtemp

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "GameIdentity.h"
#include "GameSetup.h"
#include "game/RegisterGame.h"
#include "game/levels/AssetChecker.h"
#include "game/levels/GameFields.h"
#include "game/levels/LevelManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/WavFile.h"
#include "platform/core/AssetError.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Engine.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/host/FrameLoop.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/LaunchSeed.h"
#include "platform/host/ScriptClock.h"
#include "platform/host/WindowHost.h"

namespace rl::app {

namespace {

/// Frames a headless run lasts when no limit is given: ten seconds at 60 frames a second.
constexpr std::int64_t kDefaultHeadlessFrames = 600;

/// A new, empty folder under the system's temporary folder, for a replay or a level file that must
/// not touch the player's own progress.
std::filesystem::path FreshReplayFolder(const char* option) {
  std::string name =
      (std::filesystem::temp_directory_path() / "rescue-line-replay-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr) {
    throw std::runtime_error(std::string(option) + ": cannot make a temporary data folder in " +
                             std::filesystem::temp_directory_path().string() +
                             " (give one with --data-dir)");
  }
  return name;
}

/// Removes a replay's fresh data folder when the run ends, however it ends: it holds nothing of
/// the player's, and the replay's log went to standard output and the hooks.
class FolderRemoval {
 public:
  FolderRemoval() = default;
  FolderRemoval(const FolderRemoval&) = delete;
  FolderRemoval& operator=(const FolderRemoval&) = delete;
  ~FolderRemoval() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  const std::filesystem::path& Remove(std::filesystem::path folder) {
    folder_ = std::move(folder);
    return folder_;
  }

 private:
  std::filesystem::path folder_;
};

/// The level file read as every outside file is read, and loaded once over the assets: a damaged
/// or hostile file is refused, naming it, before anything is made or written.
AssetText ReadLevelFile(const std::filesystem::path& file, const std::filesystem::path& assets) {
  AssetText level{file.string(),
                  ReadWholeFile(file, file.string(), Resources::kMaxFileBytes, "no such file")};
  BehaviourRegistry registry;
  game::RegisterGameBehaviours(registry);
  Resources resources(assets, registry);
  game::LevelManager::UseLevelAlone(resources, level);
  const std::shared_ptr<const Template> loaded =
      resources.Load(game::LevelManager::kLevelAloneName);
  if (auto fault = game::LevelManager::Unplayable(*loaded)) {
    throw AssetError(level.file, "", "", *fault);
  }
  return level;
}

// The host owns the GL context, so it is made first and goes last.
std::unique_ptr<Host> MakeHost(const Options& options) {
  if (options.headless) {
    // Smooth edges cost the software rasteriser about as much as the frame itself; they are
    // only worth it when someone will look at the pictures.
    const bool pictures = options.screenshot || options.screenshotEvery > 0;
    return std::make_unique<HeadlessHost>(options.width, options.height, pictures ? 4 : 1);
  }
  WindowConfig window;
  window.width = options.width;
  window.height = options.height;
  window.title = kGameTitle;
  return std::make_unique<WindowHost>(window);
}

/// The run's clock: a recorded session's frame times, a fixed step, or real time; recorded into
/// `recording` when the session is recorded.
std::unique_ptr<Clock> MakeClock(const Options& options, const InputScriptPlayer* player,
                                 InputScript& recording) {
  const auto liveClock = [&]() -> std::unique_ptr<Clock> {
    if (options.headless || options.dt) {
      return std::make_unique<ManualClock>(options.dt.value_or(1.0f / 60.0f));
    }
    return std::make_unique<SystemClock>();
  };
  std::unique_ptr<Clock> clock;
  if (player && !player->FrameSeconds().empty() && !options.dt) {
    // A recorded session replays with the frame times it was recorded with; in a window the
    // real clock takes over once they are used up.
    clock = std::make_unique<ReplayClock>(player->FrameSeconds(), liveClock());
  } else {
    clock = liveClock();
  }
  if (options.record) {
    clock = std::make_unique<RecordingClock>(std::move(clock), recording.frameSeconds);
    recording.wallClock = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
  }
  return clock;
}

/// Where the log goes: the hooks, and debug.log in the data folder with the previous run's kept
/// beside it; what could not be done is said in the log itself. `freshFolderFor` names what runs
/// on a fresh data folder ("Replay", "Level file played"), or is null on the player's own.
void OpenLog(Engine& engine, const RunHooks& hooks, const char* freshFolderFor) {
  if (hooks.printToStandardOutput) engine.GetLog().AddStandardOutput();
  if (hooks.logLine) engine.GetLog().AddSink(hooks.logLine);
  const std::filesystem::path logFile = engine.DataDir() / "debug.log";
  // The previous run's log is kept beside this one; a second copy of the game on the folder
  // leaves the first one's log where it is.
  std::string rotationProblem;
  std::error_code statusError;
  if (engine.DataLock().Held() && !Log::RotateFile(logFile, &rotationProblem) &&
      std::filesystem::is_regular_file(std::filesystem::symlink_status(logFile, statusError))) {
    // This run's log matters more than the previous one's, and appended to it the run would
    // soon find the file full.
    std::error_code ignored;
    std::filesystem::remove(logFile, ignored);
  } else {
    rotationProblem.clear();
  }
  std::string logProblem;
  if (!engine.GetLog().AddFile(logFile, Log::kFileCapBytes, &logProblem)) {
    // Standard output and the other sinks still get every line, this one first.
    engine.GetLog().Write(logFile.string() + ": cannot write the log file: " + logProblem +
                          "; the log goes to standard output only");
  }
  if (!rotationProblem.empty()) {
    engine.GetLog().Write(Log::RotatedPath(logFile).string() +
                          ": the previous run's log cannot be kept there (" + rotationProblem +
                          "); this run's log replaces it");
  }
  if (!engine.DataLock().Held()) {
    engine.GetLog().Write(engine.DataDir().string() + ": " + engine.DataLock().Problem() +
                          "; this copy plays without saving");
  }
  if (freshFolderFor) {
    engine.GetLog().Write(std::string(freshFolderFor) + " on a fresh data folder " +
                          engine.DataDir().string() +
                          " (the player's own progress is left alone; the folder is removed at "
                          "the end; --data-dir picks one to keep)");
  }
}

/// How long the run lasts and which pictures it takes.
FrameLoopConfig LoopConfigFor(const Options& options, const InputScriptPlayer* player) {
  FrameLoopConfig loopConfig;
  loopConfig.frames = options.frames;
  loopConfig.seconds = options.seconds;
  if (options.headless && !options.frames && !options.seconds) {
    // A recorded session lasts as long as it was recorded; a written script a second past its
    // last event.
    loopConfig.frames = kDefaultHeadlessFrames;
    if (player && !player->FrameSeconds().empty()) {
      loopConfig.frames = static_cast<std::int64_t>(player->FrameSeconds().size());
    } else if (player) {
      loopConfig.frames = std::max(player->LastFrame() + 60, kDefaultHeadlessFrames);
    }
  }
  if (options.screenshot) loopConfig.screenshotFile = *options.screenshot;
  loopConfig.screenshotEvery = options.screenshotEvery;
  if (options.screenshotDir) loopConfig.screenshotDir = *options.screenshotDir;
  return loopConfig;
}

/// What the run leaves behind once its frames are played: the recording, the mix, and for a
/// headless run on standard output its final hash and mean frame time.
void WriteOutputs(const Options& options, const RunHooks& hooks, const InputScript& recording,
                  const AudioSystem& audio, const RunResult& result, const FrameLoop& loop) {
  if (options.record) {
    std::string error;
    if (!recording.Save(*options.record, &error)) throw std::runtime_error("--record: " + error);
  }
  if (options.audioOut) {
    WavData wav;
    wav.channels = 2;
    wav.sampleRate = AudioDevice::kMixRate;
    wav.samples = audio.Mixed();
    std::string error;
    if (!WriteWav(*options.audioOut, wav, &error))
      throw std::runtime_error("--audio-out: " + error);
  }
  if (options.headless && hooks.printToStandardOutput) {
    std::printf("final transform hash: %016llx after %lld frames\n",
                static_cast<unsigned long long>(result.transformHash),
                static_cast<long long>(result.frames));
    std::printf("mean frame time: %.3f ms\n", loop.MeanFrameMilliseconds());
    std::fflush(stdout);
  }
}

RunResult Run(const Options& options, const RunHooks& hooks) {
  RunResult result;
  const std::filesystem::path assets = options.assetsDir.value_or(RL_ASSETS_DIR);
  std::optional<AssetText> levelFile;
  if (options.levelFile) levelFile = ReadLevelFile(*options.levelFile, assets);
  // Before the host and the engine, so the folder goes after the log file and the lock in it.
  FolderRemoval replayFolder;
  std::unique_ptr<Host> host = MakeHost(options);

  // Declared before the engine, whose recording clock writes into it until the engine goes.
  InputScript recording;
  std::optional<InputScriptPlayer> player;
  if (options.replay) player.emplace(InputScript::Load(*options.replay), options.replay->string());
  const InputScriptPlayer* script = player ? &*player : nullptr;
  const std::uint64_t seed = LaunchSeed(player ? &player->Script() : nullptr, options.seed);
  recording.seed = seed;

  EngineConfig config;
  config.assetsDir = assets;
  // A replay pins the date and plays levels of its own, and a level file is no level of the
  // player's: in the player's folder either would write into their progress.
  const bool freshFolder = (player || levelFile) && !options.dataDir;
  config.dataDir =
      freshFolder ? replayFolder.Remove(FreshReplayFolder(player ? "--replay" : "--level-file"))
                  : ResolveDataDirectory(kGameDataFolder, options.dataDir);
  config.seed = seed;
  config.clock = MakeClock(options, script, recording);
  Engine engine(std::move(config));
  if (levelFile) game::LevelManager::UseLevelAlone(engine.GetResources(), std::move(*levelFile));
  OpenLog(engine, hooks, !freshFolder ? nullptr : player ? "Replay" : "Level file played");

  GameSetup setup;
  setup.seed = seed;
  setup.renderScale = options.renderScale;
  // A window plays through the speakers; a headless run is silent unless its mix is wanted.
  setup.audioOutput = !options.headless  ? AudioOutput::Speakers
                      : options.audioOut ? AudioOutput::Loopback
                                         : AudioOutput::Silent;
  const GameSystems systems = SetUpGame(engine, *host, setup, script);
  AudioSystem& audio = systems.audio;
  if (options.audioOut && audio.Device().Output() != AudioOutput::Loopback) {
    throw std::runtime_error("--audio-out: " + audio.Device().Problem());
  }

  FrameLoop loop(engine, *host, systems.renderer, LoopConfigFor(options, script));
  if (options.record) loop.SetRecorder(&recording);
  if (player) loop.SetPlayer(&*player);

  const std::string first = options.scene.value_or(FirstScene(engine));
  try {
    engine.LoadScene(first);
    while (loop.Tick()) {
    }
    loop.Finish();
  } catch (...) {
    // A session that ends in an error is the one most worth replaying: keep what was recorded.
    if (options.record) recording.Save(*options.record);
    throw;
  }
  result.frames = engine.GetTime().FrameCount();
  if (engine.ActiveScene()) result.transformHash = TransformHash(*engine.ActiveScene());
  WriteOutputs(options, hooks, recording, audio, result, loop);
  return result;
}

}  // namespace

int CheckAssets(const Options& options, std::FILE* out) {
  const std::filesystem::path assets = options.assetsDir.value_or(RL_ASSETS_DIR);
  game::AssetChecker checker(assets);
  const std::vector<game::AssetProblem> problems =
      options.checkFile ? checker.CheckLevelFile(*options.checkFile) : checker.Check();
  for (const game::AssetProblem& problem : problems) {
    std::fprintf(out, "%s\n", problem.ToString().c_str());
  }
  const std::filesystem::path checked = options.checkFile.value_or(assets);
  std::fprintf(out, "%s: %d files checked, %zu problems\n", checked.string().c_str(),
               checker.FilesChecked(), problems.size());
  return problems.empty() ? 0 : 1;
}

int DescribeFields(const Options& options, std::FILE* out) {
  try {
    const std::string text = game::DescribeGameFields(options.assetsDir.value_or(RL_ASSETS_DIR));
    std::fprintf(out, "%s\n", text.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rescue-line: --describe-fields: %s\n", e.what());
    return 1;
  }
}

RunResult RunGame(const Options& options, const RunHooks& hooks) {
  try {
    return Run(options, hooks);
  } catch (const AssetError& e) {
    return RunResult{1, 0, 0, e.what()};
  } catch (const std::exception& e) {
    return RunResult{1, 0, 0, e.what()};
  }
}

}  // namespace rl::app
