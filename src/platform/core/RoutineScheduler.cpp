/*
 * Runs coroutines across frames from one list of entries. Start runs a routine up to its first
 * wait; each co_await records through BeginWait what the routine waits for, and ResumeDue and
 * ResumeEndOfFrame resume those whose wait is met. Stopping or finishing only marks an entry, and
 * Sweep later destroys the marked coroutines, but not while a routine is running.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace rl {

namespace detail {
void BeginWait(RoutineScheduler& scheduler, RoutineWait& wait, RoutineWait::Kind kind,
               double seconds) {
  const Time& time = scheduler.GetTime();
  wait.kind = kind;
  wait.frame = time.FrameCount();
  // Drops the condition of an earlier wait; WaitUntil stores its own after this call.
  wait.condition = nullptr;
  switch (kind) {
    case RoutineWait::Kind::GameSeconds:
      // At 10.0 elapsed seconds, a wait of 0.5 is due in the first routine step where the clock
      // reads 10.5 or more.
      wait.until = time.Elapsed() + seconds;
      break;
    case RoutineWait::Kind::RealSeconds:
      wait.until = time.UnscaledElapsed() + seconds;
      break;
    default:
      wait.until = 0.0;
      break;
  }
}
}  // namespace detail

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {
  // Room for the routines a busy level runs at once, so that starting one in play does not grow
  // the list; ended entries are removed, the room stays.
  entries_.reserve(64);
}

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_) e.handle.destroy();
}

RoutineId RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return 0;
  // Must be set before the first resume, because the awaiters reach the clocks through it.
  handle.promise().scheduler = this;
  const RoutineId id = nextId_++;
  entries_.push_back(Entry{id, &owner, handle, false});
  // An exception thrown before the first wait leaves through Start, and the caller gets no id.
  Resume(entries_.size() - 1);
  Sweep();
  return id;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (Entry& e : entries_) {
    if (e.id == id) e.stopped = true;
  }
  Sweep();
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  for (Entry& e : entries_) {
    if (e.owner == &owner) e.stopped = true;
  }
  Sweep();
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

bool RoutineScheduler::IsDue(const RoutineWait& wait, bool endOfFrame) const {
  using Kind = RoutineWait::Kind;
  // The two steps never share a wait: this one takes EndOfFrame alone, and the routine step below
  // refuses it.
  if (endOfFrame) return wait.kind == Kind::EndOfFrame;
  switch (wait.kind) {
    case Kind::NextFrame:
      return time_.FrameCount() > wait.frame;
    case Kind::EndOfFrame:
      return false;
    case Kind::GameSeconds:
      return time_.Elapsed() >= wait.until;
    case Kind::RealSeconds:
      return time_.UnscaledElapsed() >= wait.until;
    case Kind::Condition:
      // The frame is tested first, so the condition is not called in the frame in which the wait
      // began.
      return time_.FrameCount() > wait.frame && wait.condition();
  }
  return false;
}

void RoutineScheduler::Resume(std::size_t index) {
  // Copied out because the routine may start another one, and the list may then move its entries.
  Routine::Handle handle = entries_[index].handle;
  ++running_;
  handle.resume();
  --running_;
  // Entries are only appended while a routine runs (Sweep waits), so the index still holds.
  if (!handle.done()) return;
  entries_[index].stopped = true;
  // The promise stored the exception, so resume returned normally and running_ was restored. It is
  // taken out before Sweep destroys the promise that holds it.
  if (std::exception_ptr error = handle.promise().error) {
    handle.promise().error = nullptr;
    Sweep();
    std::rethrow_exception(error);
  }
}

void RoutineScheduler::ResumeDue() {
  // Fixed before the loop: routines started during this pass have already run to their first wait
  // and are left for a later pass.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
    if (!entries_[i].stopped && IsDue(entries_[i].handle.promise().wait, false)) Resume(i);
  }
  Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
  const std::size_t count = entries_.size();
  // As in ResumeDue, entries appended during the pass are not visited, so a routine started here
  // that waits for the end of the frame resumes at a later call.
  for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
    if (!entries_[i].stopped && IsDue(entries_[i].handle.promise().wait, true)) Resume(i);
  }
  Sweep();
}

void RoutineScheduler::Sweep() {
  // A routine that stops itself (or its owner) is still on the call stack: free it later.
  if (running_ > 0) return;
  auto first = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
    if (!e.stopped) return false;
    // The predicate runs once per entry, so each marked coroutine is destroyed exactly once before
    // its entry is erased.
    e.handle.destroy();
    return true;
  });
  entries_.erase(first, entries_.end());
}

}  // namespace rl
