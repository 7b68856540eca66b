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
  void Restart() override { inner_->Restart(); }

 private:
  std::unique_ptr<Clock> inner_;
  std::vector<float>& out_;
};

/// Gives the frame times of a recording one by one, then those of the `afterwards` clock, which
/// is first asked for the frame after the recording's last (so a real clock counts from there).
class ReplayClock final : public Clock {
 public:
  ReplayClock(std::vector<float> frames, std::unique_ptr<Clock> afterwards)
      : frames_(std::move(frames)), afterwards_(std::move(afterwards)) {}
  float NextFrameSeconds() override {
    if (next_ < frames_.size()) return frames_[next_++];
    if (next_ == frames_.size()) {
      // The afterwards clock has been running since it was made: its first reading would give
      // the whole recording's length as one frame.
      ++next_;
      afterwards_->NextFrameSeconds();
      return frames_.empty() ? afterwards_->NextFrameSeconds() : frames_.back();
    }
    return afterwards_->NextFrameSeconds();
  }
  /// Only the afterwards clock's time can be forgotten; the recording's frames play as recorded.
  void Restart() override {
    if (next_ > frames_.size()) afterwards_->Restart();
  }

 private:
  std::vector<float> frames_;
  std::unique_ptr<Clock> afterwards_;
  std::size_t next_ = 0;
};

}  // namespace rl
