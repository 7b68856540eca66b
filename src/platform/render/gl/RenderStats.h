#pragma once

namespace rl {

/// What the last frame cost.
struct RenderStats {
  int drawCalls = 0;
  int meshInstances = 0;
  int culled = 0;  ///< meshes wholly outside the view, not drawn
  int triangles = 0;
  int uiItems = 0;
  int screenTints = 0;  ///< full-screen translucent layers applied as tints, not drawn
  int particles = 0;
};

}  // namespace rl
