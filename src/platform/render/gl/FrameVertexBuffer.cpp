#include "platform/render/gl/FrameVertexBuffer.h"

#include <cstring>

#include "platform/render/gl/GlApi.h"

namespace rl::gl {

FrameVertexBuffer::FrameVertexBuffer() {
  glGenBuffers(static_cast<GLsizei>(kRing), buffers_.data());
  // A level's frame needs about 40 KB; starting there spares the first frames their growth.
  staging_.reserve(64 * 1024);
}

FrameVertexBuffer::~FrameVertexBuffer() {
  glDeleteBuffers(static_cast<GLsizei>(kRing), buffers_.data());
}

void FrameVertexBuffer::Begin() {
  current_ = (current_ + 1) % kRing;
  staging_.clear();
}

std::size_t FrameVertexBuffer::AppendBytes(const void* bytes, std::size_t size) {
  // 16-byte records start on 16 bytes, as some drivers prefer attribute offsets.
  const std::size_t offset = (staging_.size() + 15) & ~std::size_t{15};
  staging_.resize(offset + size);
  if (size > 0) std::memcpy(staging_.data() + offset, bytes, size);
  return offset;
}

void FrameVertexBuffer::Upload() {
  glBindBuffer(GL_ARRAY_BUFFER, buffers_[current_]);
  if (staging_.empty()) return;
  if (staging_.size() > capacity_[current_]) {
    // Half again as much as asked, so a slowly growing frame does not grow the buffer often.
    capacity_[current_] = staging_.size() + staging_.size() / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_[current_]), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(staging_.size()), staging_.data());
}

}  // namespace rl::gl
