#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Time.h"

namespace rl {

/// Passes another clock's frame times through and writes each one down, so that a recorded live
/// session can be replayed with the very frame times it had.
class RecordingClock final : public Clock {
 public:
  RecordingClock(std::unique_ptr<Clock> inner, std::vector<float>& out)
      : inner_(std::move(inner)), out_(out) {}
  float NextFrameSeconds() override {
    const float seconds = inner_->NextFrameSeconds();
    out_.push_back(seconds);
    return seconds;
  }

 private:
  std::unique_ptr<Clock> inner_;
  std::vector<float>& out_;
};

/// Gives the frame times of a recording one by one, then `afterwards` for every later frame.
class ReplayClock final : public Clock {
 public:
  ReplayClock(std::vector<float> frames, float afterwards)
      : frames_(std::move(frames)), afterwards_(afterwards) {}
  float NextFrameSeconds() override {
    return next_ < frames_.size() ? frames_[next_++] : afterwards_;
  }

 private:
  std::vector<float> frames_;
  float afterwards_;
  std::size_t next_ = 0;
};

}  // namespace rl
