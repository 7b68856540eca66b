#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Math.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RgbaImage.h"

namespace rl {

class Font;
class Resources;
struct MeshData;

struct RendererConfig {
  bool gles = true;                 ///< the current context is OpenGL ES 3.0 (else OpenGL 3.3 core)
  std::filesystem::path assetsDir;  ///< mesh files and the user interface's font
  std::filesystem::path fontFile = "fonts/DejaVuSans-Bold.ttf";  ///< under assetsDir
};

/// What the last frame cost.
struct RenderStats {
  int drawCalls = 0;
  int meshInstances = 0;
  int culled = 0;  ///< meshes wholly outside the view, not drawn
  int triangles = 0;
  int uiItems = 0;
  int particles = 0;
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
  struct Program;
  struct GpuMesh;
  struct Frame;
  GpuMesh& MeshFor(const MeshRenderer& renderer);
  void CollectScene(Scene& scene, Frame& frame);
  void DrawScene(Frame& frame);
  void DrawUi(Scene& scene);

  RendererConfig config_;
  unsigned framebuffer_ = 0;
  int width_ = 1;
  int height_ = 1;
  RenderStats stats_;

  std::unique_ptr<Program> lit_, sky_, ribbon_, sprite_, ui_;
  std::map<MeshPrimitive, std::unique_ptr<GpuMesh>> primitives_;
  std::map<std::string, std::unique_ptr<GpuMesh>> files_;
  unsigned instanceBuffer_ = 0;
  unsigned ribbonVao_ = 0, ribbonBuffer_ = 0;
  unsigned quadBuffer_ = 0;
  unsigned spriteVao_ = 0, spriteInstances_ = 0;
  unsigned uiVao_ = 0, uiInstances_ = 0;
  unsigned emptyVao_ = 0;
  unsigned fontTexture_ = 0;
  std::unique_ptr<Font> font_;
};

/// A framebuffer of its own for headless runs and tests, optionally multisampled; the renderer
/// draws into Framebuffer(), and Resolve() makes the result readable at ReadFramebuffer().
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height, int samples = 4);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;
  unsigned Framebuffer() const { return drawFramebuffer_; }
  unsigned ReadFramebuffer() const {
    return resolveFramebuffer_ ? resolveFramebuffer_ : drawFramebuffer_;
  }
  /// Copies the multisampled picture into the readable one (nothing without multisampling).
  void Resolve();
  /// Resolves and reads the pixels, rows from the top.
  RgbaImage ReadPixels();
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  int width_, height_;
  unsigned drawFramebuffer_ = 0, resolveFramebuffer_ = 0;
  unsigned colorBuffers_[2] = {0, 0};
  unsigned depthBuffer_ = 0;
};

}  // namespace rl
