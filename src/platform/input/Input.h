#pragma once

#include <array>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Math.h"

namespace rl {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};       ///< pixels, y up
  Vec2 deltaPosition{0.0f};  ///< pixels moved since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

enum class Key { Space, Escape, Enter, Count };

/// One thing the player did, as the host or an input script reports it. Positions are pixels
/// with y up (hosts flip the window's y-down coordinates).
struct InputEvent {
  enum class Type {
    PointerDown,
    PointerMove,
    PointerUp,
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    KeyDown,
    KeyUp
  };
  Type type = Type::PointerMove;
  Vec2 position{0.0f};
  int fingerId = 0;  ///< touches
  Key key = Key::Space;
};

/// Pixels at each edge of the screen.
struct ScreenInsets {
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  float left = 0.0f;
};

/// The polled input of the current frame. Events reported between frames are applied together
/// at the input stage, so every behaviour of a frame sees the same state. Touch 0 is also mouse
/// button 0, so code written for the mouse works on a phone.
class Input final : public FrameSystem {
 public:
  /// Queues an event for the next frame's input stage.
  void Push(const InputEvent& event) { queued_.push_back(event); }

  bool GetMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && mouseUp_; }
  bool GetMouseButton(int button) const { return button == 0 && mouseHeld_; }
  /// The pointer's position in pixels, y up.
  Vec2 MousePosition() const { return pointer_; }

  /// Whether the current press of the pointer (mouse button 0, which touch 0 also drives)
  /// belongs to a user-interface control, from its press frame through its release frame. Code
  /// that reads the pointer as play (taps, swipes) leaves such a press alone.
  bool PointerCaptured() const { return pointerCaptured_; }
  /// Set by the user-interface stage on each press, after the press has been applied.
  void SetPointerCaptured(bool captured) { pointerCaptured_ = captured; }

  const std::vector<Touch>& Touches() const { return touches_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }

  bool GetKeyDown(Key key) const { return keys_[Index(key)].down; }
  bool GetKeyUp(Key key) const { return keys_[Index(key)].up; }
  bool GetKey(Key key) const { return keys_[Index(key)].held; }

  /// The size of the screen (the window's drawable area) in pixels.
  Vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 size) { screenSize_ = size; }
  /// The screen's edges that a notch, rounded corners or the system's bars may hide, pixels;
  /// set by the host (the browser's safe-area insets), none by default.
  ScreenInsets SafeAreaInsets() const { return safeAreaInsets_; }
  void SetSafeAreaInsets(const ScreenInsets& insets) { safeAreaInsets_ = insets; }

  void OnInput(Scene* scene) override;

 private:
  struct KeyState {
    bool down = false;
    bool up = false;
    bool held = false;
  };
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
  void Apply(const InputEvent& event);
  void PressMouse(Vec2 position);
  void ReleaseMouse(Vec2 position);
  Touch* FindTouch(int fingerId);

  std::vector<InputEvent> queued_;
  bool mouseDown_ = false;
  bool mouseUp_ = false;
  bool mouseHeld_ = false;
  bool pointerCaptured_ = false;
  Vec2 pointer_{0.0f};
  std::vector<Touch> touches_;
  std::array<KeyState, static_cast<std::size_t>(Key::Count)> keys_{};
  Vec2 screenSize_{540.0f, 960.0f};
  ScreenInsets safeAreaInsets_;
};

}  // namespace rl
