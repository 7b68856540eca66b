// The game in a browser: the same engine, game and frame loop as the desktop app, driven by the
// browser's animation frames on a WebGL2 canvas. The progress file lives in the browser's
// IndexedDB: the data folder is mounted from it before the game starts and written back after
// every save and whenever the page is hidden.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>

#include "game/RegisterGame.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Engine.h"
#include "platform/host/BrowserHost.h"
#include "platform/host/FrameLoop.h"
#include "platform/input/Input.h"
#include "platform/render/gl/Renderer.h"

namespace {

/// Where the page's preloaded assets and the persistent data folder live in the file system.
constexpr const char* kAssetsDir = "/assets";
constexpr const char* kDataDir = "/rescue-line-data";
constexpr const char* kLogDir = "/tmp/rescue-line";

/// Copies the data folder to IndexedDB unless a copy is already on its way, in which case one
/// more follows it, so the last save always reaches the disk.
void SyncData() {
  EM_ASM({
    const fs = Module.rlSync || (Module.rlSync = {busy : false, again : false});
    const run = function() {
      fs.busy = true;
      FS.syncfs(
          false, function(error) {
            fs.busy = false;
            if (error) console.error("rescue-line: cannot keep the progress file: " + error);
            if (fs.again) {
              fs.again = false;
              run();
            }
          });
    };
    if (fs.busy) {
      fs.again = true;
    } else {
      run();
    }
  });
}

struct WebGame {
  // The host owns the GL context, so it is made first and goes last.
  std::unique_ptr<rl::BrowserHost> host;
  std::unique_ptr<rl::Engine> engine;
  std::unique_ptr<rl::FrameLoop> loop;
  bool saved = false;  ///< a save happened during the current frame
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
}

void Frame() {
  try {
    if (!game->loop->Tick()) {
      game->loop->Finish();
      emscripten_cancel_main_loop();
    }
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  if (game->saved) {
    game->saved = false;
    SyncData();
  }
}

void Start() {
  game = new WebGame;
  try {
    game->host = std::make_unique<rl::BrowserHost>();
    rl::EngineConfig config;
    config.assetsDir = kAssetsDir;
    config.dataDir = rl::ResolveDataDirectory(std::filesystem::path(kDataDir));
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
    game->host->SetPauseHandler([](bool paused) {
      game->engine->SetApplicationPaused(paused);
      // A phone may close a hidden page without warning: what the pause saved goes now.
      if (paused) SyncData();
    });
    // Input before the renderer: engine systems run in the order they were made.
    engine.GetSystem<rl::Input>().SetScreenSize(game->host->DrawableSize());
    rl::game::RegisterGameBehaviours(engine.Registry());
    rl::RendererConfig renderConfig;
    renderConfig.gles = true;
    renderConfig.assetsDir = kAssetsDir;
    rl::Renderer& renderer = engine.GetSystem<rl::Renderer>(renderConfig);
    engine.GetLog().Write(game->host->Description());
    game->loop =
        std::make_unique<rl::FrameLoop>(engine, *game->host, renderer, rl::FrameLoopConfig{});
    engine.LoadScene(engine.GetResources().Exists("scenes/Boot") ? "Boot" : "MainScene");
  } catch (const std::exception& e) {
    Fail(e.what());
    return;
  }
  // 0: one frame per animation frame of the browser, which pauses them on hidden pages.
  emscripten_set_main_loop(Frame, 0, false);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void RescueLineStart() {
  Start();
}

/// Frames run so far, for the page's smoke test; 0 before the game has started.
extern "C" EMSCRIPTEN_KEEPALIVE double RescueLineFrameCount() {
  return game && game->engine ? static_cast<double>(game->engine->GetTime().FrameCount()) : 0.0;
}

int main() {
  // The saved progress is read back from IndexedDB before the game looks for it.
  EM_ASM(
      {
        const dir = UTF8ToString($0);
        FS.mkdir(dir);
        FS.mount(IDBFS, {}, dir);
        FS.syncfs(
            true, function(error) {
              if (error) console.error("rescue-line: cannot read the saved progress: " + error);
              _RescueLineStart();
            });
      },
      kDataDir);
  return 0;
}
