#include "SolverScripts.h"

#include <algorithm>
#include <cmath>

namespace rl::solve {

namespace {
// The press point, in pixels with y up on the 540 x 960 screen the scripts are made for.
constexpr float kScreenWidth = 540.0f;
constexpr float kPressX = kScreenWidth / 2;
constexpr float kPressY = 600.0f;
/// A finger lifts off a phone's glass before it reaches the bezel.
constexpr float kEdgeMargin = 10.0f;

/// Where a drag of `pixels` presses: the middle, or nearer the other side when a full bend would
/// carry the finger off the screen.
float PressX(float pixels) {
  const float reach = kScreenWidth / 2 - kEdgeMargin;
  const float beyond = std::max(0.0f, std::abs(pixels) - reach);
  return pixels > 0 ? kPressX - beyond : kPressX + beyond;
}

ScriptEvent Touch(std::int64_t frame, ScriptEvent::Type type, float x, float y) {
  ScriptEvent e;
  e.frame = frame;
  e.type = type;
  e.device = ScriptEvent::Device::Touch;
  e.finger = 0;
  e.position = Vec2(x, y);
  return e;
}
}  // namespace

// Rounds up, so a last partial step gets its own frame: 20 pixels take 4 frames.
std::int64_t DragFrames(float pixels) {
  return static_cast<std::int64_t>(std::ceil(std::abs(pixels) / kDragPixelsPerFrame));
}

InputScript BuildScript(const std::vector<Run>& runs, const char* tapElement,
                        std::int64_t tapFrame) {
  InputScript script;
  script.screenSize = Vec2(540.0f, 960.0f);
  script.seed = 0;
  using Type = ScriptEvent::Type;
  script.events.push_back(Touch(kTapFrame, Type::PointerDown, kPressX, 500.0f));
  script.events.push_back(Touch(kTapFrame + 2, Type::PointerUp, kPressX, 500.0f));
  for (const Run& run : runs) {
    const std::int64_t frames = DragFrames(run.pixels);
    // The drag ends on the frame before the release at the latest.
    const std::int64_t start = std::max(kTapFrame + 3, run.releaseFrame - frames - 1);
    const float pressX = PressX(run.pixels);
    script.events.push_back(Touch(start, Type::PointerDown, pressX, kPressY));
    float x = pressX;
    for (std::int64_t i = 1; i <= frames && start + i < run.releaseFrame; ++i) {
      const float step = std::min(kDragPixelsPerFrame, std::abs(run.pixels) - std::abs(x - pressX));
      x += run.pixels > 0 ? step : -step;
      script.events.push_back(Touch(start + i, Type::PointerMove, x, kPressY));
    }
    script.events.push_back(Touch(run.releaseFrame, Type::PointerUp, x, kPressY));
  }
  if (tapElement != nullptr) {
    ScriptEvent tap;
    tap.frame = tapFrame;
    tap.type = Type::Tap;
    tap.element = tapElement;
    script.events.push_back(tap);
  }
  return script;
}

}  // namespace rl::solve
