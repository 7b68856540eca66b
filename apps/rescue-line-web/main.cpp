// The game in a browser: the same engine, game and frame loop as the desktop app, driven by the
// browser's animation frames on a WebGL2 canvas and timed by the browser's real clock. The
// progress file lives in the browser's IndexedDB: the data folder is read from it before the game
// starts, and what changed is written back after every save and whenever the page is hidden, by
// the one tab of the site that holds the storage (web/storage.js).
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "GameIdentity.h"
#include "GameSetup.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AssetError.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Engine.h"
#include "platform/host/BrowserHost.h"
#include "platform/host/FrameLoop.h"
#include "platform/host/InputScript.h"
#include "platform/host/LaunchSeed.h"
#include "platform/host/ScriptClock.h"
#include "platform/input/Vibration.h"
#include "platform/render/gl/Renderer.h"
#include "platform/ui/UiSystem.h"

namespace {

/// Where the page's preloaded assets and the persistent data folder live in the file system.
constexpr const char* kAssetsDir = "/assets";
constexpr const char* kDataDir = "/rescue-line-data";
constexpr const char* kLogDir = "/tmp/rescue-line";

/// Stores the files of the data folder that changed since they were read or stored, unless
/// another tab holds the storage (web/storage.js).
void SyncData() {
  EM_ASM({ Module.rlStorage.sync(); });
}

struct WebGame {
  // The host owns the GL context, so it is made first and goes last.
  std::unique_ptr<rl::BrowserHost> host;
  std::unique_ptr<rl::Engine> engine;
  std::optional<rl::InputScriptPlayer> player;  ///< the script being played, if one was given
  std::unique_ptr<rl::FrameLoop> loop;
  bool saved = false;            ///< a save happened during the current frame
  bool running = false;          ///< the browser is calling Frame
  bool held = false;             ///< the page holds the game (RescueLineHold)
  float resolutionScale = 1.0f;  ///< the page's choice (RescueLineSetRenderScale)
};

WebGame* game = nullptr;

/// Stops the game and says so on the page as well as in the console.
void Fail(const char* what) {
  std::fprintf(stderr, "rescue-line: %s\n", what);
  EM_ASM(
      {
        if (Module.setStatus) Module.setStatus("The game stopped: " + UTF8ToString($0));
      },
      what);
  emscripten_cancel_main_loop();
  game->running = false;
}

/// A played script's events are in the pixels of the screen it was recorded on: until its last
/// event the frame is drawn at the canvas's full resolution, whatever the page picked.
bool ScriptPlaying() {
  return game->player && game->engine &&
         game->engine->GetTime().FrameCount() <= game->player->LastFrame();
}

void FitResolution() {
  game->host->SetResolutionScale(ScriptPlaying() ? 1.0f : game->resolutionScale);
}

void Frame() {
  if (game->held) return;
  FitResolution();
  try {
    if (!game->loop->Tick()) {
      game->loop->Finish();
      emscripten_cancel_main_loop();
      game->running = false;
    }
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  if (game->saved) {
    game->saved = false;
    SyncData();
  }
}

/// The sound device held or let go, as in the background, without telling the game.
void HoldSound(bool held) {
  if (rl::AudioSystem* audio = game->engine->FindSystem<rl::AudioSystem>()) {
    audio->OnApplicationPause(held);
  }
}

/// The real length of each frame: the browser's monotonic clock (performance.now, which the C++
/// steady clock reads here), capped by the engine like the desktop window's. A script plays on
/// its recorded frame times, or 1/60 s a frame if it has none, until its last event, and the
/// real clock takes over from there.
std::unique_ptr<rl::Clock> FrameClock(const rl::InputScriptPlayer* player) {
  auto real = std::make_unique<rl::SystemClock>();
  if (!player) return real;
  std::vector<float> frames = player->FrameSeconds();
  if (frames.empty()) frames.assign(static_cast<std::size_t>(player->LastFrame()), 1.0f / 60.0f);
  return std::make_unique<rl::ReplayClock>(std::move(frames), std::move(real));
}

/// (Re)starts the game from the boot scene on the page's saved progress, playing `script` from
/// its first frame when one is given: its seed, its date and its frame times.
void StartGame(std::optional<rl::InputScript> script) {
  game->loop.reset();
  game->engine.reset();
  game->player.reset();
  if (script) game->player.emplace(std::move(*script), "the played input script");
  const rl::InputScriptPlayer* player = game->player ? &*game->player : nullptr;

  const std::uint64_t seed = rl::LaunchSeed(player ? &player->Script() : nullptr, std::nullopt);
  rl::EngineConfig config;
  config.assetsDir = kAssetsDir;
  config.dataDir = rl::ResolveDataDirectory(rl::app::kGameDataFolder, std::filesystem::path(kDataDir));
  config.seed = seed;
  config.clock = FrameClock(player);
  game->engine = std::make_unique<rl::Engine>(std::move(config));
  rl::Engine& engine = *game->engine;
  engine.GetLog().AddStandardOutput();
  engine.OnDataWritten().Subscribe([](const std::filesystem::path&) { game->saved = true; });
  // The log goes to the console and to a file that lasts as long as the page. Kept in the data
  // folder it would grow with every session and be written back whole with every save, until
  // the browser's storage quota refused the save itself.
  std::filesystem::create_directories(kLogDir);
  if (!engine.GetLog().AddFile(std::filesystem::path(kLogDir) / "debug.log")) {
    std::fprintf(stderr, "rescue-line: cannot write the log file in %s\n", kLogDir);
  }
  rl::app::GameSetup setup;
  setup.seed = seed;
  const rl::app::GameSystems systems = rl::app::SetUpGame(engine, *game->host, setup, player);
  engine.GetSystem<rl::Vibration>().SetMotor([](int milliseconds) {
    EM_ASM(
        {
          if (navigator.vibrate) navigator.vibrate($0);
        },
        milliseconds);
  });
  engine.GetLog().Write(game->host->Description());
  game->loop =
      std::make_unique<rl::FrameLoop>(engine, *game->host, systems.renderer, rl::FrameLoopConfig{});
  if (game->player) game->loop->SetPlayer(&*game->player);
  engine.LoadScene(rl::app::FirstScene(engine));
  if (game->held) HoldSound(true);
  if (!game->running) {
    // 0: one frame per animation frame of the browser, which pauses them on hidden pages.
    emscripten_set_main_loop(Frame, 0, false);
    game->running = true;
  }
}

void Start() {
  game = new WebGame;
  try {
    game->host = std::make_unique<rl::BrowserHost>();
    game->host->SetPauseHandler([](bool paused) {
      if (!game->engine) return;
      game->engine->SetApplicationPaused(paused);
      // Shown again behind the page's cover, the game stays held, its sound too.
      if (!paused && game->held) HoldSound(true);
      // A phone may close a hidden page without warning: what the pause saved goes now.
      if (paused) SyncData();
    });
    StartGame(std::nullopt);
  } catch (const std::exception& e) {
    Fail(e.what());
  }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void RescueLineStart() {
  Start();
}

/// Lets the page's sound play; called from the page's own input handlers.
extern "C" EMSCRIPTEN_KEEPALIVE void RescueLineUnlockAudio() {
  if (!game || !game->engine) return;
  if (rl::AudioSystem* audio = game->engine->FindSystem<rl::AudioSystem>()) audio->Resume();
}

/// Frames run so far, for the page's tests; 0 before the game has started.
extern "C" EMSCRIPTEN_KEEPALIVE double RescueLineFrameCount() {
  return game && game->engine ? static_cast<double>(game->engine->GetTime().FrameCount()) : 0.0;
}

/// Game seconds the last frame moved the game on: its real length, capped by the engine at a
/// third of a second, times the time scale.
extern "C" EMSCRIPTEN_KEEPALIVE double RescueLineFrameSeconds() {
  return game && game->engine ? game->engine->GetTime().DeltaTime() : 0.0;
}

/// Game seconds since the game (re)started, for the page's tests of its hold.
extern "C" EMSCRIPTEN_KEEPALIVE double RescueLineGameSeconds() {
  return game && game->engine ? game->engine->GetTime().Elapsed() : 0.0;
}

/// Mean milliseconds of the engine's frames since the game (re)started: the figure that the
/// browser test sets beside the desktop's.
extern "C" EMSCRIPTEN_KEEPALIVE double RescueLineMeanFrameMilliseconds() {
  return game && game->loop ? game->loop->MeanFrameMilliseconds() : 0.0;
}

/// The drawing buffer's share of the canvas's device pixels along each side: below 1 the whole
/// frame is drawn smaller and the browser's compositor scales it up, so no pass of the game's
/// own runs at the screen's full resolution. The page picks it (from the device pixel ratio and
/// the measured frame time); kept within 0.25..1 (1 for a value that is not a number) and across
/// restarts, and used from the next frame on. Returns the scale the page gets.
extern "C" EMSCRIPTEN_KEEPALIVE double RescueLineSetRenderScale(double scale) {
  if (!game || !game->host) return 1.0;
  game->resolutionScale = rl::Renderer::ClampRenderScale(static_cast<float>(scale));
  return game->resolutionScale;
}

/// The scale the frame is drawn at now (1 while a script plays), for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE double RescueLineRenderScale() {
  return game && game->host ? game->host->ResolutionScale() : 1.0;
}

/// The page's hold (hidden, out of focus, a phone held sideways, then until the player's touch):
/// no frame of the engine runs, so no game time passes (tweens, physics and the accident stand
/// still, the time scale as it was), the sound is held, and the held real time is never counted.
/// The game is not told: only the page becoming visible again is a resume.
extern "C" EMSCRIPTEN_KEEPALIVE void RescueLineHold(int held) {
  if (!game || game->held == (held != 0)) return;
  game->held = held != 0;
  if (!game->engine) return;
  if (!game->held) game->engine->ForgetRealTime();
  // Hidden, the application's pause has the sound held already and lets it go on showing.
  if (!game->engine->ApplicationPaused()) HoldSound(game->held);
}

/// Restarts the game from the boot scene playing the input script `json` (the desktop's
/// --replay, on the page's own progress): a recorded session plays on its recorded frame times
/// and seed, so its outcome does not depend on the browser's frame rate. 1 once started; 0, with
/// the reason in the console, when the script is bad or the game cannot start.
extern "C" EMSCRIPTEN_KEEPALIVE int RescueLinePlayScript(const char* json) {
  if (!game || !game->host) return 0;
  try {
    rl::InputScript script = rl::InputScript::Parse(json, "the played input script");
    StartGame(std::move(script));
    return 1;
  } catch (const rl::AssetError& e) {
    std::fprintf(stderr, "rescue-line: %s\n", e.what());
    return 0;
  } catch (const std::exception& e) {
    Fail(e.what());
    return 0;
  }
}

/// The texts the player can see, one a line, in draw order: what the page's tests read labels
/// from.
extern "C" EMSCRIPTEN_KEEPALIVE const char* RescueLineVisibleTexts() {
  static std::string texts;
  texts.clear();
  const rl::Scene* scene = game && game->engine ? game->engine->ActiveScene() : nullptr;
  const rl::UiSystem* ui = scene ? scene->FindSystem<rl::UiSystem>() : nullptr;
  if (!ui) return texts.c_str();
  for (const rl::UiDrawItem& item : ui->CollectDrawList()) {
    if (item.kind != rl::UiDrawItem::Kind::Text || item.text.empty()) continue;
    texts.append(item.text).push_back('\n');
  }
  return texts.c_str();
}

int main() {
  // Browsers hold a page's sound until the player touches it, and resume it only from inside
  // the handler of that touch, click or key.
  // clang-format off
  EM_ASM({
    const unlock = function() { _RescueLineUnlockAudio(); };
    window.addEventListener("touchend", unlock, true);
    window.addEventListener("mousedown", unlock, true);
    window.addEventListener("keydown", unlock, true);
  });
  // clang-format on
  // The saved progress is read back from IndexedDB before the game looks for it; when it cannot
  // be, the game does not start, so nothing is written over it.
  EM_ASM(
      {
        Module.rlStorage.start(
            UTF8ToString($0), function() { _RescueLineStart(); });
      },
      kDataDir);
  return 0;
}
