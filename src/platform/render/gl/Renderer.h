#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/gl/RenderStats.h"
#include "platform/ui/UiSystem.h"

namespace rl {

namespace gl {
class FrameVertexBuffer;
class MeshCache;
class ScaledScene;
class ScenePass;
class UiPass;
struct SceneFrame;
}  // namespace gl

struct RendererConfig {
  bool gles = true;                 ///< the current context is OpenGL ES 3.0 (else OpenGL 3.3 core)
  std::filesystem::path assetsDir;  ///< mesh files and the user interface's font
  std::filesystem::path fontFile = "fonts/DejaVuSans-Bold.ttf";  ///< under assetsDir
};

/// The forward renderer: draws the active scene from its main camera (sky, lit meshes batched by
/// shape, blob shadows, lines and trails, particles) and then its user interface, into the
/// framebuffer the host names. An engine-wide system: the engine calls it at the render stage.
/// Needs a current GL context whose functions gl::Load has loaded.
class Renderer final : public FrameSystem {
 public:
  explicit Renderer(RendererConfig config);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Framebuffer 0 is the window's; sizes in pixels.
  void SetTarget(unsigned framebuffer, int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  /// The scene's share of the target's resolution along each side: below 1 the scene is drawn
  /// that much smaller and scaled up, the user interface still at full resolution. Kept within
  /// kMinRenderScale..1.
  void SetRenderScale(float scale) { renderScale_ = ClampRenderScale(scale); }
  float RenderScale() const { return renderScale_; }
  static constexpr float kMinRenderScale = 0.25f;
  /// `scale` within kMinRenderScale..1; 1 for a value that is not a number.
  static float ClampRenderScale(float scale);

  /// The host's "Tap to go on" cover (HoldCover) drawn over the scene's interface in the frames
  /// that follow, or no more.
  void SetHoldCover(bool shown) { holdCover_ = shown; }

  void OnRender(Scene* scene) override;
  /// Draws `scene` (or a plain background for none) into the target.
  void Render(Scene* scene);
  const RenderStats& LastFrameStats() const { return stats_; }

  /// The target's pixels, rows from the top (the frame just drawn, before it is shown).
  RgbaImage ReadPixels() const;

  /// The lines that start every shader: "#version 300 es" with a precision line, or
  /// "#version 330 core".
  static std::string ShaderHeader(bool gles);

 private:
  void DrawFrame(Scene* scene);

  RendererConfig config_;
  unsigned framebuffer_ = 0;
  int width_ = 1;
  int height_ = 1;
  RenderStats stats_;
  float renderScale_ = 1.0f;
  long long framesDrawn_ = 0;
  bool holdCover_ = false;
  std::vector<UiDrawItem> over_;  ///< what the host draws over the interface, this frame

  // In this order: the interface's pass reads the font before any GL object is made.
  std::unique_ptr<gl::UiPass> ui_;
  std::unique_ptr<gl::ScenePass> scene_;
  std::unique_ptr<gl::MeshCache> meshes_;
  // Kept from frame to frame, so that a frame allocates nothing once its lists have grown.
  std::unique_ptr<gl::SceneFrame> frame_;
  std::unique_ptr<gl::FrameVertexBuffer> buffer_;
  std::unique_ptr<gl::ScaledScene> scaled_;  ///< made when the scale first drops below 1
};

}  // namespace rl
