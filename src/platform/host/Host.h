#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/host/InputScript.h"
#include "platform/input/Input.h"
#include "platform/render/RgbaImage.h"

namespace rl {

class Renderer;

/// Where frames are shown and where the player's actions come from: a desktop window, or a
/// headless context that draws into memory. It owns the GL context, so it must outlive the
/// renderer and the engine that holds it.
class Host {
 public:
  virtual ~Host() = default;
  /// The context is OpenGL ES 3.0 (else OpenGL 3.3 core).
  virtual bool IsGles() const = 0;
  /// The framebuffer the renderer draws into, and its size in pixels.
  virtual unsigned Framebuffer() const = 0;
  virtual Vec2 DrawableSize() const = 0;
  /// The drawable's edges hidden by a notch, rounded corners or the system's bars, pixels; none
  /// unless the host knows of some.
  virtual ScreenInsets SafeAreaInsets() const { return {}; }
  /// The player's actions since the last call, as input-script events (frame numbers unset);
  /// false once the player has asked to quit (closed the window).
  virtual bool PollEvents(std::vector<ScriptEvent>& out) = 0;
  /// Shows the finished frame.
  virtual void Present() = 0;
  /// The pixels of the frame just drawn, before it is shown.
  virtual RgbaImage Screenshot(Renderer& renderer) = 0;
  /// The host holds the game: it is away (a window minimised or out of focus) or, back, waits
  /// for the player's touch to go on. The frame loop runs no engine frame meanwhile, holds the
  /// sound, and does not count the held time.
  virtual bool Held() const { return false; }
  /// While held, the frame loop draws the game's last state again with the "Tap to go on" cover
  /// over it (HoldCover): a window in view. Hosts that show no frames meanwhile, or that draw a
  /// cover of their own (the browser page), say no.
  virtual bool ShowsHoldCover() const { return false; }
  /// The shown frame was lost since the last call (the window was exposed or resized), so a held
  /// loop draws it again.
  virtual bool TakeFrameLost() { return false; }
  /// The GL version and renderer strings, for the log.
  virtual std::string Description() const = 0;
};

}  // namespace rl
