#include "platform/render/gl/Renderer.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/core/Scene.h"
#include "platform/render/gl/FrameVertexBuffer.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/MeshCache.h"
#include "platform/render/gl/OffscreenTarget.h"
#include "platform/render/gl/SceneFrame.h"
#include "platform/render/gl/ScenePass.h"
#include "platform/render/gl/UiPass.h"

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

void Renderer::OnRender(Scene* scene) {
  Render(scene);
}

void Renderer::Render(Scene* scene) {
  stats_ = RenderStats{};
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!scene) return;

  // Everything the frame draws is gathered first and sent in one upload, then drawn.
  buffer_->Begin();
  Camera* camera = Camera::Main(*scene);
  if (camera) {
    frame_->Begin();
    frame_->SetCamera(*camera, width_, height_);
    frame_->Collect(*scene, *meshes_, stats_);
    scene_->Stage(*frame_, *meshes_, *buffer_);
  }
  ui_->Stage(*scene, *buffer_, stats_);
  buffer_->Upload();
  if (camera) scene_->Draw(*frame_, *buffer_, stats_);
  ui_->Draw(width_, height_, *buffer_, stats_);
}

RgbaImage Renderer::ReadPixels() const {
  return ReadFramebufferPixels(framebuffer_, width_, height_);
}

}  // namespace rl
