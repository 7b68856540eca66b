#pragma once

#include <string>

#include "platform/render/gl/RenderStats.h"
#include "platform/render/gl/ShaderProgram.h"

namespace rl::gl {

class MeshCache;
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

  /// Draws `frame` and empties the instance lists it left in `meshes`.
  void Draw(SceneFrame& frame, MeshCache& meshes, RenderStats& stats);

 private:
  ShaderProgram lit_, sky_, ribbon_, sprite_;
  unsigned emptyVao_ = 0;
  unsigned ribbonVao_ = 0, ribbonBuffer_ = 0;
  unsigned quadBuffer_ = 0;
  unsigned spriteVao_ = 0, spriteInstances_ = 0;
};

}  // namespace rl::gl
