#pragma once

#include <array>

namespace rl::gl {

/// The six corners of a quad's two triangles, 2D, at attribute 0 of a vertex array of its own:
/// the shape that instanced quads (particles, blob shadows, the interface's panels and glyphs)
/// are drawn from, their records pointed at from the frame's buffer per draw.
class CornerQuad {
 public:
  explicit CornerQuad(const std::array<float, 12>& corners);
  ~CornerQuad();
  CornerQuad(const CornerQuad&) = delete;
  CornerQuad& operator=(const CornerQuad&) = delete;

  unsigned VertexArray() const { return vao_; }

 private:
  unsigned vao_ = 0, buffer_ = 0;
};

}  // namespace rl::gl
