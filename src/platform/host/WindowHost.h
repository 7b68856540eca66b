#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/host/Host.h"

struct SDL_Window;

namespace rl {

struct WindowConfig {
  int width = 540;        ///< window points; portrait 9:16 by default
  int height = 960;       ///< window points
  std::string title;      ///< the application names its window
  bool allowGles = true;  ///< false goes straight to OpenGL 3.3 core (tests of the fallback)
};

/// A resizable, high-DPI aware desktop window through SDL2, with an OpenGL ES 3.0 context or,
/// where ES is missing, OpenGL 3.3 core. Mouse, touch and keys become input-script events;
/// being minimised (or sent to the background) pauses the application and coming back resumes
/// it; minimised or out of focus, the window holds the game, and back it holds it until the
/// player's first press, which only lets the game go on. Held and in view, it shows the
/// "Tap to go on" cover over the game. Closing the window ends the run.
class WindowHost final : public Host {
 public:
  /// Throws std::runtime_error saying what SDL could not do.
  explicit WindowHost(const WindowConfig& config);
  ~WindowHost() override;

  bool IsGles() const override { return gles_; }
  unsigned Framebuffer() const override { return 0; }
  Vec2 DrawableSize() const override;
  bool PollEvents(std::vector<ScriptEvent>& out) override;
  void Present() override;
  RgbaImage Screenshot(Renderer& renderer) override;
  bool Held() const override { return paused_ || !focused_ || waitingForPress_; }
  /// Minimised (or in the background) there is nothing to draw on.
  bool ShowsHoldCover() const override { return Held() && !paused_; }
  bool TakeFrameLost() override;
  std::string Description() const override;

 private:
  bool CreateWindowAndContext(const WindowConfig& config, bool gles, int samples);
  /// Window points to drawable pixels, y up.
  Vec2 ToPixels(float x, float y) const;
  int FingerIndex(std::int64_t sdlFinger, bool allocate);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = true;
  bool paused_ = false;
  bool focused_ = true;
  bool waitingForPress_ = false;         ///< back from away, until the press that goes on
  bool swallowRelease_ = false;          ///< the release of that press is not the game's either
  bool frameLost_ = false;               ///< exposed or resized since TakeFrameLost
  std::uint64_t lastPresent_ = 0;        ///< performance-counter ticks
  std::map<std::int64_t, int> fingers_;  ///< SDL finger ids to our small finger numbers
};

}  // namespace rl
