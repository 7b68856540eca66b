#pragma once

#include <filesystem>
#include <string>

#include "platform/render/Font.h"
#include "platform/render/gl/RenderStats.h"
#include "platform/render/gl/ShaderProgram.h"

namespace rl {
class Scene;
}

namespace rl::gl {

/// Draws a scene's user interface over whatever is in the bound framebuffer: panels with round
/// corners, progress bars and text, all in one instanced draw, in the interface's own order.
class UiPass {
 public:
  /// Reads the font first, so a missing or broken font file fails before any GL object exists.
  UiPass(const std::filesystem::path& fontFile, const std::string& header);
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  /// `width` x `height`: the target in pixels, which the interface's rectangles are in.
  void Draw(Scene& scene, int width, int height, RenderStats& stats);

 private:
  Font font_;
  ShaderProgram program_;
  unsigned vao_ = 0, instances_ = 0;
  unsigned fontTexture_ = 0;
};

}  // namespace rl::gl
