#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/InputScript.h"

namespace rl::solve {

/// One bend of the line and the release that sends the hero.
struct Run {
  float pixels = 0.0f;            ///< sideways drag on a 540 x 960 screen, + to the right
  std::int64_t releaseFrame = 0;  ///< the finger lifts on this frame
};

/// How fast a script's finger drags: six pixels a frame (a quarter of the screen's width in about
/// a second). It presses in the middle of the screen's upper half, or as far from it as keeps a
/// drag wider than half the screen on the glass.
inline constexpr float kDragPixelsPerFrame = 6.25f;
/// The frame of the first tap, once the boot scene has handed over to the game.
inline constexpr std::int64_t kTapFrame = 200;

/// Frames a drag of `pixels` takes.
std::int64_t DragFrames(float pixels);

/// A tap that starts the level, then the runs: each presses, drags until its release frame comes
/// (or the drag is done) and lifts the finger. Drags up to the screen's width less its margins
/// stay on the screen. `tapAfter`, when set, presses that element on
/// that frame (the level-complete or restart panel's button).
InputScript BuildScript(const std::vector<Run>& runs, const char* tapElement = nullptr,
                        std::int64_t tapFrame = 0);

}  // namespace rl::solve
