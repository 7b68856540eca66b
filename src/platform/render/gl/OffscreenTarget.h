#pragma once

#include "platform/render/RgbaImage.h"

namespace rl {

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

/// The pixels of `framebuffer`'s first colour attachment, rows from the top, made opaque.
RgbaImage ReadFramebufferPixels(unsigned framebuffer, int width, int height);

}  // namespace rl
