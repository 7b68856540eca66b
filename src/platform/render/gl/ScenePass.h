#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/gl/CornerQuad.h"
#include "platform/render/gl/LazyShaderProgram.h"
#include "platform/render/gl/RenderStats.h"
#include "platform/render/gl/SkyRows.h"

namespace rl::gl {

class FrameVertexBuffer;
class MeshCache;
struct GpuMesh;
struct SceneFrame;

/// Draws one collected scene frame into the bound framebuffer: opaque meshes near to far, the
/// sky behind them, blob shadows, transparent meshes far to near, lines and trails, particles.
class ScenePass {
 public:
  /// `header` is the shaders' version line (see Renderer::ShaderHeader).
  explicit ScenePass(const std::string& header);
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  /// Puts the frame's instances in drawing order and adds every record it draws to `buffer`,
  /// before the buffer's upload; empties the meshes' instance lists.
  void Stage(SceneFrame& frame, MeshCache& meshes, FrameVertexBuffer& buffer);
  /// Draws what Stage gathered from the uploaded `buffer`.
  void Draw(const SceneFrame& frame, const FrameVertexBuffer& buffer, RenderStats& stats);

  /// Builds one program that no frame has drawn with yet; false when every one is built.
  bool BuildNextProgram();

 private:
  struct Batch {
    const GpuMesh* mesh = nullptr;
    std::size_t offset = 0;  ///< bytes into the frame's buffer
    std::size_t count = 0;
  };
  struct Range {
    std::size_t offset = 0;  ///< bytes into the frame's buffer
    std::size_t count = 0;
  };
  void DrawBatches(const std::vector<Batch>& batches, unsigned buffer, RenderStats& stats) const;
  void DrawSprites(const SceneFrame& frame, Range sprites, unsigned buffer, Vec3 right, Vec3 up,
                   float hardness, RenderStats& stats);

  // Built when first drawn with, or by BuildNextProgram: a frame that shows only the sky
  // compiles no mesh, ribbon or sprite program.
  LazyShaderProgram lit_, sky_, ribbon_, sprite_;
  unsigned emptyVao_ = 0;
  unsigned ribbonVao_ = 0;
  CornerQuad spriteQuad_;  ///< corners -1..1
  // What Stage gathered for Draw; kept from frame to frame for their capacity.
  std::vector<GpuMesh*> meshes_;
  std::vector<Batch> opaque_, transparent_;
  Range shadows_, ribbons_, particles_;
  SkyRows::Range skyRows_;
};

}  // namespace rl::gl
