/*
 * Turns queued events into the input state that one frame reads. OnInput first ends the previous
 * frame's edges and finished touches, then applies the queue in order, so a down or up flag lasts
 * a single frame while a held flag stays until its release. Finger 0 also drives the mouse state
 * through the same press and release helpers.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace rl {

void Input::OnInput(Scene*) {
  // Last frame's edges end; touches that ended last frame leave; the rest stand still until
  // an event moves them.
  mouseDown_ = false;
  mouseUp_ = false;
  // A capture lasts through its press's release frame and ends with it.
  if (!mouseHeld_) pointerCaptured_ = false;
  for (KeyState& k : keys_) k.down = k.up = false;
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0.0f);
  }
  std::vector<InputEvent> events;
  // Leaves queued_ empty for the next frame's events.
  events.swap(queued_);
  for (const InputEvent& e : events) Apply(e);
}

// The pointer is into touches_, so adding or erasing a touch can invalidate it.
Touch* Input::FindTouch(int fingerId) {
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [fingerId](const Touch& t) { return t.fingerId == fingerId; });
  return it == touches_.end() ? nullptr : &*it;
}

void Input::PressMouse(Vec2 position) {
  pointer_ = position;
  // A second press while held makes no new edge. A press and release in one frame leave both edges
  // set and the button not held.
  if (!mouseHeld_) mouseDown_ = true;
  mouseHeld_ = true;
}

void Input::ReleaseMouse(Vec2 position) {
  pointer_ = position;
  if (mouseHeld_) mouseUp_ = true;
  mouseHeld_ = false;
}

void Input::Apply(const InputEvent& e) {
  using Type = InputEvent::Type;
  switch (e.type) {
    case Type::PointerDown:
      PressMouse(e.position);
      break;
    case Type::PointerMove:
      pointer_ = e.position;
      break;
    case Type::PointerUp:
      ReleaseMouse(e.position);
      break;
    case Type::TouchDown: {
      Touch* t = FindTouch(e.fingerId);
      if (t == nullptr) {
        touches_.push_back(Touch{e.fingerId, e.position, Vec2(0.0f), TouchPhase::Began});
      } else {
        *t = Touch{e.fingerId, e.position, Vec2(0.0f), TouchPhase::Began};
      }
      if (e.fingerId == 0) PressMouse(e.position);
      break;
    }
    case Type::TouchMove: {
      if (Touch* t = FindTouch(e.fingerId)) {
        // Movements within a frame add up: x going from 100 to 110 to 125 gives a delta of 25.
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // A touch that began this frame stays Began even if it also moved, so its start is not
        // hidden.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      }
      if (e.fingerId == 0) pointer_ = e.position;
      break;
    }
    case Type::TouchUp:
    case Type::TouchCancel: {
      if (Touch* t = FindTouch(e.fingerId)) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        // The ended touch stays in the list for this frame's readers; the next OnInput removes it.
        t->phase = e.type == Type::TouchUp ? TouchPhase::Ended : TouchPhase::Cancelled;
      }
      if (e.fingerId == 0) ReleaseMouse(e.position);
      break;
    }
    case Type::KeyDown: {
      KeyState& k = keys_[Index(e.key)];
      if (!k.held) k.down = true;
      k.held = true;
      break;
    }
    case Type::KeyUp: {
      KeyState& k = keys_[Index(e.key)];
      if (k.held) k.up = true;
      k.held = false;
      break;
    }
  }
}

}  // namespace rl
