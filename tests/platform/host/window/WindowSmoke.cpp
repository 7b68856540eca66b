// Opens the real SDL2 window (under Xvfb in the test suite) for a few frames, once with OpenGL
// ES and once with the OpenGL 3.3 core fallback: the context and
// the renderer come up, a frame shows the scene, window events become input-script events with
// y flipped, a hold shows its cover until the press that goes on, and a quit ends the loop
// cleanly.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/camera/Camera.h"
#include "platform/core/Scene.h"
#include "platform/host/FrameLoop.h"
#include "platform/host/WindowHost.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/Renderer.h"
#include "tests/support/TestEngine.h"

#define CHECK(condition)                                                                  \
  do {                                                                                    \
    if (!(condition)) {                                                                   \
      std::fprintf(stderr, "window smoke: failed: %s (line %d)\n", #condition, __LINE__); \
      return 1;                                                                           \
    }                                                                                     \
  } while (0)

// Under AddressSanitizer: the desktop's own libraries (D-Bus, and the GL driver that SDL
// unloads on quit, so its stacks cannot even be named) keep small allocations until exit. They
// are not ours; this program only checks the window, and every other test checks our leaks.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}

namespace {

int OpenWindow(bool allowGles) {
  using namespace rl;
  WindowConfig window;
  window.width = 180;
  window.height = 320;
  window.title = "Window smoke";
  window.allowGles = allowGles;
  WindowHost host(window);
  if (!allowGles) CHECK(!host.IsGles());
  std::printf("window smoke: %s\n", host.Description().c_str());
  test::TestEngine t;
  RendererConfig config;
  config.gles = host.IsGles();
  config.assetsDir = RL_ASSETS_DIR;
  Renderer& renderer = t.engine->GetSystem<Renderer>(config);
  Scene& scene = t.NewScene();
  scene.CreateObject("Camera").AddComponent<Camera>().background = Color{0, 0, 1, 1};
  SceneObject& box = scene.CreateObject("Box");
  box.GetTransform().SetPosition(Vec3(0, 0, 3));
  box.AddComponent<MeshRenderer>().SetMainColor(Color{1, 0, 0, 1});

  FrameLoopConfig loopConfig;
  FrameLoop loop(*t.engine, host, renderer, loopConfig);
  InputScript recording;
  loop.SetRecorder(&recording);
  for (int i = 0; i < 5; ++i) CHECK(loop.Tick());
  const RgbaImage picture = host.Screenshot(renderer);
  CHECK(picture.width == static_cast<int>(host.DrawableSize().x));
  const std::size_t centre = (static_cast<std::size_t>(picture.height / 2) * picture.width +
                              static_cast<std::size_t>(picture.width / 2)) *
                             4;
  CHECK(picture.pixels[centre] > 128);  // the red box fills the middle

  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.state = SDL_PRESSED;
  press.button.x = 10;
  press.button.y = 20;
  press.button.windowID = 0;
  SDL_PushEvent(&press);
  CHECK(loop.Tick());
  CHECK(t.engine->GetSystem<Input>().GetMouseButtonDown(0));
  bool sawPress = false;
  for (const ScriptEvent& e : recording.events) {
    if (e.type == ScriptEvent::Type::PointerDown) {
      const float scale = host.DrawableSize().x / 180.0f;
      CHECK(e.position.x == 10.0f * scale);
      CHECK(e.position.y == host.DrawableSize().y - 20.0f * scale);  // y up
      sawPress = true;
    }
  }
  CHECK(sawPress);

  SDL_Event release = press;
  release.type = SDL_MOUSEBUTTONUP;
  release.button.state = SDL_RELEASED;
  SDL_PushEvent(&release);
  CHECK(loop.Tick());

  // Out of focus the window holds the game (no frame runs) without pausing the application;
  // back, it holds it until a press, which is not the game's. Minimised, it pauses too. Held in
  // view, the game as it stood shows under the "Tap to go on" cover: the sky dimmed as the page
  // dims it, white words over the middle of the red box.
  const auto frames = [&] { return t.engine->GetTime().FrameCount(); };
  int open[3] = {-1, -1, -1};  // the sky's pixel as the game shows it
  const auto covered = [&] {
    const RgbaImage shown = host.Screenshot(renderer);
    const auto at = [&](int x, int y) {
      return &shown.pixels[(static_cast<std::size_t>(y) * shown.width + x) * 4];
    };
    const std::uint8_t* sky = at(shown.width / 2, shown.height / 10);
    if (open[0] < 0) std::copy(sky, sky + 3, open);
    const float dim[3] = {20.0f, 40.0f, 70.0f};  // at 0.6
    bool dimmed = true, clear = true;
    for (int c = 0; c < 3; ++c) {
      dimmed = dimmed && std::abs(sky[c] - (0.4f * open[c] + 0.6f * dim[c])) <= 3.0f;
      clear = clear && sky[c] == open[c];
    }
    bool words = false;
    for (int x = 0; x < shown.width; ++x) {
      const std::uint8_t* p = at(x, shown.height / 2);
      words = words || (p[0] > 200 && p[1] > 200 && p[2] > 200);
    }
    if (dimmed && words) return 1;
    if (clear && !words) return 0;
    std::fprintf(stderr, "window smoke: sky %d %d %d, words %d\n", sky[0], sky[1], sky[2], words);
    return -1;
  };
  CHECK(covered() == 0);
  const auto send = [&](Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
    CHECK(loop.Tick());
    return 0;
  };
  for (const Uint8 away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
    const bool minimised = away == SDL_WINDOWEVENT_MINIMIZED;
    const auto before = frames();
    if (send(away)) return 1;
    CHECK(host.Held() && frames() == before);
    CHECK(t.engine->ApplicationPaused() == minimised);
    CHECK(host.ShowsHoldCover() == !minimised);
    if (!minimised) CHECK(covered() == 1);
    if (send(minimised ? SDL_WINDOWEVENT_RESTORED : SDL_WINDOWEVENT_FOCUS_GAINED)) return 1;
    CHECK(!t.engine->ApplicationPaused());
    CHECK(host.Held() && frames() == before);  // back, but waiting for the press
    CHECK(host.ShowsHoldCover() && covered() == 1);
    const std::size_t recorded = recording.events.size();
    SDL_PushEvent(&press);
    SDL_PushEvent(&release);
    CHECK(loop.Tick());
    CHECK(!host.Held() && frames() == before + 1);
    CHECK(!host.ShowsHoldCover() && covered() == 0);
    CHECK(!t.engine->GetSystem<Input>().GetMouseButtonDown(0));
    for (std::size_t i = recorded; i < recording.events.size(); ++i) {
      CHECK(recording.events[i].type != ScriptEvent::Type::PointerDown);
    }
    // The held time is not the game's: this frame is a frame's length, not the hold's.
    CHECK(t.engine->GetTime().UnscaledDeltaTime() < 0.2f);
  }

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  CHECK(!loop.Tick());
  loop.Finish();
  std::printf("window smoke: %lld frames, %d draw calls in the last\n",
              static_cast<long long>(t.engine->GetTime().FrameCount()),
              renderer.LastFrameStats().drawCalls);
  return 0;
}

}  // namespace

int main() {
  // The context the window gets first, then the OpenGL 3.3 core fallback.
  if (const int failed = OpenWindow(true)) return failed;
  return OpenWindow(false);
}
