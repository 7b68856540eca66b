#pragma once

#include <vector>

#include "platform/core/Routine.h"

namespace rl {

class Behaviour;
class Time;

/// Runs the routines of one scene: resumes each one whose wait is over, in the order they were
/// started. A routine may start or stop routines, its own included, while it runs.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineId Start(Behaviour& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Behaviour& owner);

  /// The frame's routine step: every wait but end-of-frame.
  void ResumeDue();
  /// The end-of-frame step.
  void ResumeEndOfFrame();

  std::size_t Count() const;
  const Time& GetTime() const { return time_; }

 private:
  struct Entry {
    RoutineId id = 0;
    Behaviour* owner = nullptr;
    Routine::Handle handle;
    bool stopped = false;
  };
  bool IsDue(const RoutineWait& wait, bool endOfFrame) const;
  void Resume(std::size_t index);
  void Sweep();

  const Time& time_;
  std::vector<Entry> entries_;
  RoutineId nextId_ = 1;
  int running_ = 0;  ///< nesting depth of resumes; stopped entries are freed only at depth 0
};

}  // namespace rl
