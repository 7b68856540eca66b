#pragma once

#include <memory>

#include "platform/camera/Camera.h"
#include "platform/camera/RegisterCamera.h"
#include "platform/host/HeadlessHost.h"
#include "platform/input/Input.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/gl/Renderer.h"
#include "platform/ui/RegisterUi.h"
#include "tests/support/TestEngine.h"

namespace rl::test {

/// One headless GL context for the whole test program (making one costs tens of milliseconds).
inline HeadlessHost& SharedHost(int width, int height, bool gles = true) {
  static std::unique_ptr<HeadlessHost> host;
  if (!host || host->DrawableSize() != Vec2(width, height) || host->IsGles() != gles) {
    host.reset();
    host = std::make_unique<HeadlessHost>(width, height, 4, gles);
  }
  return *host;
}

/// An engine reading scenes from this folder's data, with the render, camera and user-interface
/// behaviours, and a renderer drawing into the shared headless target.
struct RenderFixture {
  explicit RenderFixture(int width = 270, int height = 480, bool gles = true)
      : host(SharedHost(width, height, gles)), test(1.0f / 60.0f, RL_TEST_DATA_DIR) {
    Engine& engine = *test.engine;
    RegisterRenderBehaviours(engine.Registry());
    RegisterCameraBehaviours(engine.Registry());
    RegisterUiBehaviours(engine.Registry());
    engine.GetSystem<Input>().SetScreenSize(host.DrawableSize());
    RendererConfig config;
    config.gles = gles;
    config.assetsDir = RL_ASSETS_DIR;
    renderer = &engine.GetSystem<Renderer>(config);
    renderer->SetTarget(host.Framebuffer(), width, height);
  }
  RgbaImage Frame() {
    test.Frames(1);
    return host.Screenshot(*renderer);
  }
  /// A camera at `position` looking along +z.
  SceneObject& AddCamera(Scene& scene, Vec3 position = Vec3(0, 0, -10)) {
    SceneObject& object = scene.CreateObject("Camera");
    object.GetTransform().SetPosition(position);
    object.AddComponent<Camera>();
    return object;
  }

  HeadlessHost& host;
  TestEngine test;
  Renderer* renderer = nullptr;
};

/// The colour of one pixel, x from the left and y from the top.
inline Color PixelAt(const RgbaImage& image, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 4;
  return Color{image.pixels[i] / 255.0f, image.pixels[i + 1] / 255.0f, image.pixels[i + 2] / 255.0f,
               1.0f};
}

}  // namespace rl::test
