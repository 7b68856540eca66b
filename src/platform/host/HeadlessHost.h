#pragma once

#include <memory>

#include "platform/host/Host.h"

namespace rl {

class OffscreenTarget;

/// Renders with no display at all: an OpenGL ES 3.0 context (or, when asked, OpenGL 3.3 core)
/// on EGL's surfaceless platform (Mesa), drawing into a multisampled framebuffer of its own. No
/// events come in; input scripts supply them.
class HeadlessHost final : public Host {
 public:
  /// Throws std::runtime_error saying which step failed.
  HeadlessHost(int width, int height, int samples = 4, bool gles = true);
  ~HeadlessHost() override;

  bool IsGles() const override { return gles_; }
  unsigned Framebuffer() const override;
  Vec2 DrawableSize() const override { return Vec2(width_, height_); }
  bool PollEvents(std::vector<ScriptEvent>&) override { return true; }
  /// Waits for the frame before this one to be finished, so the driver draws this one while the
  /// next is simulated: nothing shows a headless frame, and frames the driver has not drawn yet
  /// would otherwise pile up in its queue (over a gigabyte at 1080 x 1920).
  void Present() override;
  RgbaImage Screenshot(Renderer& renderer) override;
  std::string Description() const override;

 private:
  int width_, height_;
  bool gles_;
  void* display_ = nullptr;
  void* context_ = nullptr;
  void* previousFrame_ = nullptr;  ///< the fence after the frame presented last
  std::unique_ptr<OffscreenTarget> target_;
};

}  // namespace rl
