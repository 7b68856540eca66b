/*
 * Draws into renderbuffers instead of a window and copies the result back to memory. With more
 * than one sample there are two framebuffers, because glReadPixels cannot read a multisampled one:
 * drawing goes to the first, Resolve blits it into the second, and reading uses that. With one
 * sample the same framebuffer serves both. Resolve has to follow the drawing and precede any read
 * of ReadFramebuffer(); ReadPixels does both steps in order.
 */
#include "platform/render/gl/OffscreenTarget.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/render/gl/GlApi.h"

namespace rl {

using namespace gl;

RgbaImage ReadFramebufferPixels(unsigned framebuffer, int width, int height) {
  RgbaImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // The copy below assumes rows of exactly width * 4 bytes; an alignment of 8 would pad every row
  // of an odd width.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<std::uint8_t> rows(image.pixels.size());
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // GL returns the bottom row first, so the rows are swapped end for end: with a height of 3,
    // output row 0 comes from row 2.
    std::copy_n(rows.data() + static_cast<std::size_t>(height - 1 - y) * stride, stride,
                image.pixels.data() + static_cast<std::size_t>(y) * stride);
  }
  // A screenshot is opaque whatever blending left in the alpha channel.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

OffscreenTarget::OffscreenTarget(int width, int height, int samples)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  glGenFramebuffers(1, &drawFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glGenRenderbuffers(1, &colorBuffers_[0]);
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffers_[0]);
  // Colour and depth must have the same sample count, or the framebuffer is incomplete; both
  // branches on `samples` change together.
  if (samples > 1) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            colorBuffers_[0]);
  glGenRenderbuffers(1, &depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  if (samples > 1) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width_,
                                     height_);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    throw std::runtime_error("the offscreen framebuffer is incomplete");
  }
  if (samples > 1) {
    glGenFramebuffers(1, &resolveFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
    glGenRenderbuffers(1, &colorBuffers_[1]);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffers_[1]);
    // Same format and size as the multisampled colour buffer, which a resolving blit needs in
    // OpenGL ES 3.0. It has no depth, since only colour is copied.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              colorBuffers_[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      throw std::runtime_error("the offscreen resolve framebuffer is incomplete");
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Without multisampling the resolve names are still 0, which GL's delete calls ignore. The context
// that made the objects must be current.
OffscreenTarget::~OffscreenTarget() {
  GLuint framebuffers[] = {drawFramebuffer_, resolveFramebuffer_};
  glDeleteFramebuffers(2, framebuffers);
  glDeleteRenderbuffers(2, colorBuffers_);
  glDeleteRenderbuffers(1, &depthBuffer_);
}

void OffscreenTarget::Resolve() {
  if (!resolveFramebuffer_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Both the read and the draw binding go back to framebuffer 0, so a caller that wants to draw
  // here again has to bind Framebuffer() first.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RgbaImage OffscreenTarget::ReadPixels() {
  Resolve();
  return ReadFramebufferPixels(ReadFramebuffer(), width_, height_);
}

}  // namespace rl
