#pragma once

#include <cstdint>

namespace rl {

/// The two clocks of the game: scaled game time, which slows in slow motion, and unscaled real
/// time; the time scale; the fixed physics step; the frame number. All values in seconds.
class Time {
 public:
  /// Game seconds of this frame, or the fixed step while fixed steps run.
  float DeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Game seconds since start; inside fixed steps, the time of the fixed step.
  double Elapsed() const { return inFixedStep_ ? fixedElapsed_ : elapsed_; }
  double UnscaledElapsed() const { return unscaledElapsed_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  /// Game seconds per fixed step.
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds > 1e-5f ? seconds : 1e-5f; }
  /// Number of the current frame; the first frame is 1.
  std::int64_t FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }
  /// A frame's real delta is capped at this before scaling, so a stall cannot turn into hundreds
  /// of fixed steps.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  /// Starts a new frame that took `realSeconds` of real time.
  void BeginFrame(float realSeconds);
  /// True while another fixed step is due; advances the fixed clock by one step.
  bool NextFixedStep();
  void EndFixedSteps() { inFixedStep_ = false; }

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  double elapsed_ = 0.0;
  double unscaledElapsed_ = 0.0;
  double fixedElapsed_ = 0.0;
  float timeScale_ = 1.0f;
  float fixedDeltaTime_ = 0.02f;
  std::int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

/// Where the length of each real frame comes from.
class Clock {
 public:
  virtual ~Clock() = default;
  /// Real seconds since the previous call (the first call: since the clock was made).
  virtual float NextFrameSeconds() = 0;
  /// The next call counts from now: a host that held its frames (its window or page away) does
  /// not give the held time to the game. Fixed and recorded frame times have nothing to forget.
  virtual void Restart() {}
};

/// The same frame time every frame: tests and headless runs.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(float frameSeconds = 1.0f / 60.0f) : frameSeconds_(frameSeconds) {}
  float NextFrameSeconds() override { return frameSeconds_; }
  void SetFrameSeconds(float seconds) { frameSeconds_ = seconds; }

 private:
  float frameSeconds_;
};

/// The machine's monotonic clock: interactive runs.
class SystemClock final : public Clock {
 public:
  SystemClock();
  float NextFrameSeconds() override;
  void Restart() override;

 private:
  std::int64_t last_;
};

}  // namespace rl
