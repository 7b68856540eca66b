#include "platform/render/gl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/camera/Camera.h"
#include "platform/core/Scene.h"
#include "platform/render/gl/FrameVertexBuffer.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/MeshCache.h"
#include "platform/render/gl/OffscreenTarget.h"
#include "platform/render/gl/ScaledScene.h"
#include "platform/render/gl/SceneFrame.h"
#include "platform/render/gl/ScenePass.h"
#include "platform/render/gl/UiPass.h"
#include "platform/ui/HoldCover.h"

namespace rl {

using namespace gl;

std::string Renderer::ShaderHeader(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
              : "#version 330 core\n";
}

Renderer::Renderer(RendererConfig config) : config_(std::move(config)) {
  const std::string header = ShaderHeader(config_.gles);
  // First, before any GL object exists: the font throws AssetError naming the file when it is
  // missing or not a font, and every label of the user interface needs it.
  ui_ = std::make_unique<UiPass>(config_.assetsDir / config_.fontFile, header);
  scene_ = std::make_unique<ScenePass>(header);
  meshes_ = std::make_unique<MeshCache>(config_.assetsDir);
  frame_ = std::make_unique<SceneFrame>();
  buffer_ = std::make_unique<FrameVertexBuffer>();
}

Renderer::~Renderer() = default;

void Renderer::SetTarget(unsigned framebuffer, int width, int height) {
  framebuffer_ = framebuffer;
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

float Renderer::ClampRenderScale(float scale) {
  return std::isfinite(scale) ? std::clamp(scale, kMinRenderScale, 1.0f) : 1.0f;
}

void Renderer::OnRender(Scene* scene) {
  Render(scene);
}

void Renderer::Render(Scene* scene) {
  DrawFrame(scene);
  // The first frame builds only the programs and glyphs it draws with, so that it costs what it
  // shows; each later one builds one more program (a few milliseconds each on a software
  // renderer), then rasterises a few more glyphs, so that what comes next (the level behind the
  // loading screen) finds them ready.
  if (framesDrawn_++ > 0 && !scene_->BuildNextProgram() && !ui_->BuildNextProgram()) {
    ui_->BakeNextGlyphs();
  }
}

void Renderer::DrawFrame(Scene* scene) {
  stats_ = RenderStats{};
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // Everything the frame draws is gathered first and sent in one upload, then drawn.
  std::optional<Vec4> backdrop;
  if (scene) {
    buffer_->Begin();
    over_.clear();
    if (holdCover_) {
      HoldCover::AppendTo(Vec2(static_cast<float>(width_), static_cast<float>(height_)), over_);
    }
    ui_->Stage(*scene, over_, *buffer_, stats_, width_, height_);
    // An interface whose first panel covers the whole target opaquely (the loading screen)
    // hides the scene: the panel becomes the clear colour, which gives the same pixels for a
    // fraction of the cost, and the scene is neither gathered nor drawn.
    backdrop = ui_->TakeBackdrop(width_, height_);
  }
  Camera* camera = scene && !backdrop ? Camera::Main(*scene) : nullptr;
  const int sceneWidth = std::max(1, static_cast<int>(std::lround(width_ * renderScale_)));
  const int sceneHeight = std::max(1, static_cast<int>(std::lround(height_ * renderScale_)));
  const bool scaled = camera && (sceneWidth < width_ || sceneHeight < height_);
  // A scaled scene is stretched over every pixel of the target and the interface after it tests
  // no depth, so the target is not cleared then: with the scene's own framebuffer bound next, the
  // software renderer would run that clear as a pass of its own over the whole target (about
  // 5 ms a frame at 1080 x 1920 on one core).
  // The interface's full-screen tints (a panel's dim, a flash) are applied by the scene's own
  // shaders and to the clear colour, instead of as layers blended over the whole target.
  const ScreenTint tint = scene && !backdrop ? ui_->Tint() : ScreenTint{};
  const Vec4 clear = backdrop.value_or(Vec4(tint.Apply(Vec3(0.0f)), 1.0f));
  if (!scaled) {
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  if (!scene) return;

  if (camera) {
    frame_->Begin();
    frame_->tint = tint;
    frame_->SetCamera(*camera, width_, height_);
    frame_->Collect(*scene, *camera, *meshes_, stats_);
    scene_->Stage(*frame_, *meshes_, *buffer_);
  }
  buffer_->Upload();
  if (camera) {
    if (scaled) {
      if (!scaled_) scaled_ = std::make_unique<ScaledScene>(ShaderHeader(config_.gles));
      scaled_->Begin(sceneWidth, sceneHeight, clear);
    }
    scene_->Draw(*frame_, *buffer_, stats_);
    if (scaled) {
      scaled_->End(framebuffer_, width_, height_);
      ++stats_.drawCalls;
    }
  }
  ui_->Draw(width_, height_, *buffer_, stats_);
}

RgbaImage Renderer::ReadPixels() const {
  return ReadFramebufferPixels(framebuffer_, width_, height_);
}

}  // namespace rl
