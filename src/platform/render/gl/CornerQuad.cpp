/*
 * Uploads six 2D corners once into a static buffer and records their layout in a vertex array;
 * construction and destruction both need a current GL context with its functions loaded.
 */
#include "platform/render/gl/CornerQuad.h"

#include "platform/render/gl/GlApi.h"

namespace rl::gl {

CornerQuad::CornerQuad(const std::array<float, 12>& corners) {
  glGenBuffers(1, &buffer_);
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(0);
}

CornerQuad::~CornerQuad() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &buffer_);
}

}  // namespace rl::gl
