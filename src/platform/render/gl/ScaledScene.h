#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/render/gl/ShaderProgram.h"

namespace rl::gl {

/// The scene drawn at a fraction of the target's resolution and scaled up into it, for devices
/// whose fill rate cannot keep up with their screen: a framebuffer of its own at the smaller size
/// (colour texture and depth), made again only when the size changes, and a pass that stretches
/// it over the target with linear filtering.
class ScaledScene {
 public:
  /// `header` is the shaders' version line (see Renderer::ShaderHeader).
  explicit ScaledScene(const std::string& header);
  ~ScaledScene();
  ScaledScene(const ScaledScene&) = delete;
  ScaledScene& operator=(const ScaledScene&) = delete;

  /// Binds the smaller framebuffer, `width` x `height` pixels, cleared to `clear`, with its
  /// viewport set.
  void Begin(int width, int height, Vec4 clear);
  /// Stretches what was drawn over `framebuffer` (`width` x `height` pixels), leaving it bound.
  void End(unsigned framebuffer, int width, int height);

 private:
  void Resize(int width, int height);

  ShaderProgram upscale_;
  unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
  unsigned emptyVao_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace rl::gl
