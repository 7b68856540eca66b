#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/RoutineFramePool.h"

namespace rl {

class RoutineScheduler;
using RoutineId = std::uint64_t;

/// What a suspended routine waits for before the scheduler resumes it.
struct RoutineWait {
  enum class Kind { NextFrame, EndOfFrame, GameSeconds, RealSeconds, Condition };
  Kind kind = Kind::NextFrame;
  double until = 0.0;               ///< seconds on the matching clock, for the timed kinds
  std::int64_t frame = 0;           ///< the frame the wait began in, for NextFrame
  std::function<bool()> condition;  ///< for Condition
};

/// A C++20 coroutine that a behaviour runs across frames: `co_await WaitForSeconds{0.5f}` and
/// friends. Move-only; the scheduler owns the coroutine once the routine is started.
class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    RoutineWait wait;
    std::exception_ptr error;

    // Frames come from the pool: a routine started in play allocates nothing.
    static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      RoutineFramePool::Free(frame, size);
    }

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Hands the coroutine over to its new owner.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

namespace detail {
/// Fills in the promise's wait from the scheduler's clocks at the moment of suspension, so that a
/// wait object can be made once and awaited again and again.
void BeginWait(RoutineScheduler& scheduler, RoutineWait& wait, RoutineWait::Kind kind,
               double seconds);

template <RoutineWait::Kind K>
struct TimedWait {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    BeginWait(*h.promise().scheduler, h.promise().wait, K, seconds);
  }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits for seconds of scaled game time.
using WaitForSeconds = detail::TimedWait<RoutineWait::Kind::GameSeconds>;
/// Waits for seconds of unscaled real time.
using WaitForRealSeconds = detail::TimedWait<RoutineWait::Kind::RealSeconds>;
/// Resumes in the routine step of the next frame.
using NextFrame = detail::TimedWait<RoutineWait::Kind::NextFrame>;
/// Resumes at the end of the current frame, after rendering.
using EndOfFrame = detail::TimedWait<RoutineWait::Kind::EndOfFrame>;

/// Resumes in the first routine step in which the condition holds (checked from the next frame).
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::BeginWait(*h.promise().scheduler, h.promise().wait, RoutineWait::Kind::Condition, 0.0);
    h.promise().wait.condition = condition;
  }
  void await_resume() const noexcept {}
};

}  // namespace rl
