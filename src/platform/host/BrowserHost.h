#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/host/Host.h"

namespace rl {

struct BrowserConfig {
  std::string canvas = "#canvas";  ///< CSS selector of the page's canvas
};

/// A WebGL2 context on the page's canvas. Touches, the mouse and the Space, Escape and Enter keys
/// become input-script events, with positions in drawable pixels and y up; the canvas's drawing
/// buffer follows its size on the page times the device's pixel ratio (times the resolution
/// scale), so the picture stays sharp on a phone. The browser stops calling frames while the page
/// is hidden, so hiding and showing it go straight to the pause handler instead of waiting for a
/// frame.
class BrowserHost final : public Host {
 public:
  /// Throws std::runtime_error when the browser gives no WebGL2 context.
  explicit BrowserHost(const BrowserConfig& config = {});
  ~BrowserHost() override;

  /// Called with true when the page is hidden and false when it is shown again.
  void SetPauseHandler(std::function<void(bool)> handler) { onPause_ = std::move(handler); }

  /// The drawing buffer's share of the canvas's device pixels along each side (0..1]: below 1
  /// the frame is drawn smaller and the browser's compositor stretches it over the canvas.
  void SetResolutionScale(float scale);
  float ResolutionScale() const { return resolutionScale_; }

  bool IsGles() const override { return true; }
  unsigned Framebuffer() const override { return 0; }
  Vec2 DrawableSize() const override;
  /// The page's CSS safe-area insets (env(safe-area-inset-*), which a page with
  /// viewport-fit=cover gets on a notched phone) in drawing-buffer pixels.
  ScreenInsets SafeAreaInsets() const override { return insets_; }
  bool PollEvents(std::vector<ScriptEvent>& out) override;
  void Present() override {}
  RgbaImage Screenshot(Renderer& renderer) override;
  std::string Description() const override;

  // The page's events, called from the browser's callbacks; public for them only.
  void OnTouch(ScriptEvent::Type type, long identifier, float cssX, float cssY);
  void OnMouse(ScriptEvent::Type type, float cssX, float cssY);
  void OnKey(ScriptEvent::Type type, Key key);
  void OnVisibility(bool hidden);

 private:
  /// Resizes the drawing buffer to the canvas's page size in device pixels.
  void FitCanvas();
  /// Binds the page's touch, mouse, key and visibility events to this host, or unbinds them.
  void BindCallbacks(bool bind);
  /// Page pixels inside the canvas (y down) to drawable pixels (y up).
  Vec2 ToPixels(float cssX, float cssY) const;
  int FingerIndex(long identifier, bool allocate);

  std::string canvas_;
  std::intptr_t context_ = 0;
  int width_ = 1;   ///< drawing-buffer pixels
  int height_ = 1;  ///< drawing-buffer pixels
  float resolutionScale_ = 1.0f;
  ScreenInsets insets_;
  bool hidden_ = false;
  bool mouseDown_ = false;
  std::vector<ScriptEvent> pending_;
  std::map<long, int> fingers_;  ///< the page's touch identifiers to our small finger numbers
  std::function<void(bool)> onPause_;
};

}  // namespace rl
