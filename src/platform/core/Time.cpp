/*
 * Advances game, real and fixed time: after BeginFrame, NextFixedStep is called until it returns
 * false, so the fixed clock follows game time in whole steps.
 */
#include "platform/core/Time.h"

#include <algorithm>
#include <chrono>

namespace rl {

void Time::BeginFrame(float realSeconds) {
  ++frameCount_;
  unscaledDeltaTime_ = std::max(realSeconds, 0.0f);
  unscaledElapsed_ += unscaledDeltaTime_;
  deltaTime_ = std::min(unscaledDeltaTime_, kMaximumDeltaTime) * timeScale_;
  elapsed_ += deltaTime_;
}

// With steps of 0.02 and 0.05 seconds elapsed, two steps run and 0.01 waits for a later frame.
bool Time::NextFixedStep() {
  // A tiny tolerance keeps float frame times such as 1/50 from skipping a step by rounding.
  if (fixedElapsed_ + fixedDeltaTime_ > elapsed_ + 1e-7) {
    inFixedStep_ = false;
    return false;
  }
  fixedElapsed_ += fixedDeltaTime_;
  inFixedStep_ = true;
  return true;
}

namespace {
std::int64_t NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

SystemClock::SystemClock() : last_(NowNanoseconds()) {}

void SystemClock::Restart() {
  last_ = NowNanoseconds();
}

float SystemClock::NextFrameSeconds() {
  const std::int64_t now = NowNanoseconds();
  // Subtracting as integers first keeps the precision a float would lose on large clock values.
  const float seconds = static_cast<float>(now - last_) * 1e-9f;
  last_ = now;
  return seconds;
}

}  // namespace rl
