#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenRunner.h"

namespace rl {

class Scene;
class SceneObject;

/// What Tween and Sequence handles share: options (chainable) and control. A handle is a
/// generation-checked id; once its tween has ended (completed and discarded, or killed) or its
/// scene is gone, every call on it does nothing and the queries answer "inactive". An empty
/// handle ("none") behaves the same.
///
/// Timing options (delay, loops, speed-based) only take effect before the tween first moves and
/// before it is placed in a sequence. A tween inside a sequence is driven by the sequence:
/// control calls on its own handle are ignored, and so are its real-time flag and its link.
template <class Self>
class TweenHandle {
 public:
  /// Ease of the change; tweens start with the runner's `settings.defaultEase`.
  Self& SetEase(Ease ease) { return Call(&TweenRunner::SetEase, ease); }
  /// Seconds (on the tween's clock) before it starts; inside a sequence it pushes its slot.
  Self& SetDelay(float seconds) { return Call(&TweenRunner::SetDelay, seconds); }
  /// Number of loops (-1: endless) and how each loop starts.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Call(&TweenRunner::SetLoops, loops, type);
  }
  /// True: runs on unscaled real time, unaffected by slow motion. False (default): game time.
  Self& SetUpdate(bool realTime) { return Call(&TweenRunner::SetRealTime, realTime); }
  /// False keeps the tween when it completes, so it can be restarted (default: discarded).
  Self& SetAutoKill(bool autoKill) { return Call(&TweenRunner::SetAutoKill, autoKill); }
  /// The duration given is a speed (units, or degrees, per second). Ignored inside a sequence,
  /// where the given value is always the duration.
  Self& SetSpeedBased(bool speedBased = true) {
    return Call(&TweenRunner::SetSpeedBased, speedBased);
  }
  /// Called once when the tween completes (not when it is killed). A callback may kill or
  /// restart any tween, this one included, and may start new ones (they first move next step).
  Self& OnComplete(std::function<void()> callback) {
    return Call(&TweenRunner::SetOnComplete, std::move(callback));
  }
  /// The tween is killed, without callbacks, once `object` is destroyed (tweens of an object are
  /// linked to it already). Use it for tweens whose callbacks reach into that object.
  Self& SetLink(SceneObject& object) { return Call(&TweenRunner::SetLink, &object); }

  void Play() { Call(&TweenRunner::Play); }
  void Pause() { Call(&TweenRunner::Pause); }
  /// Back to the beginning (start values captured at the first play are reused), then plays.
  void Restart() { Call(&TweenRunner::Restart); }
  /// Stops where it is; no callback runs. Killing an ended tween does nothing.
  void Kill() { Call(&TweenRunner::Kill); }
  /// Jumps to the end and runs the completion callback (a sequence's inner callbacks are
  /// skipped). Endlessly looping tweens cannot be completed.
  void Complete() { Call(&TweenRunner::Complete); }

  bool IsActive() const { return Get() != nullptr && Get()->IsValid(id_); }
  bool IsPlaying() const { return Get() != nullptr && Get()->IsPlaying(id_); }
  /// Completed and kept (see SetAutoKill).
  bool IsComplete() const { return Get() != nullptr && Get()->IsComplete(id_); }
  /// Seconds of one loop.
  float Duration() const { return Get() != nullptr ? Get()->Duration(id_) : 0.0f; }
  int CompletedLoops() const { return Get() != nullptr ? Get()->CompletedLoops(id_) : 0; }
  explicit operator bool() const { return IsActive(); }

  TweenRunner* Runner() const { return Get(); }
  TweenRunner::Id Key() const { return id_; }

 protected:
  TweenHandle() = default;
  TweenHandle(TweenRunner& runner, TweenRunner::Id id) : runner_(&runner), id_(id) {}

  TweenRunner* Get() const { return runner_.Get(); }
  template <class F, class... Args>
  Self& Call(F f, Args&&... args) {
    if (TweenRunner* r = Get()) (r->*f)(id_, std::forward<Args>(args)...);
    return static_cast<Self&>(*this);
  }

  Ref<TweenRunner> runner_;
  TweenRunner::Id id_;
};

/// A handle to one tween. Tweens are made by the factories below on the runner of the target's
/// scene, start playing at once, take their start value on their first step (after any delay),
/// and end exactly on their target value. They keep running while their object is inactive and
/// stop, without callbacks, once it is destroyed.
class Tween : public TweenHandle<Tween> {
 public:
  Tween() = default;

  /// World position to `to` (scene units) over `duration` seconds.
  static Tween Move(SceneObject& target, const Vec3& to, float duration);
  static Tween LocalMove(SceneObject& target, const Vec3& to, float duration);
  /// World rotation to `to`, along the shorter arc.
  static Tween Rotate(SceneObject& target, const Quat& to, float duration);
  static Tween LocalRotate(SceneObject& target, const Quat& to, float duration);
  /// Adds Euler degrees about the target's own local axes, relative to its local rotation at the
  /// start; more than 360 degrees makes more than one turn.
  static Tween LocalRotateBy(SceneObject& target, const Vec3& degrees, float duration);
  /// Punches the local scale by `strength` and back (see TweenRunner::ApplyPunch for the legs):
  /// max(2, floor(vibrato × duration)) legs; `elasticity` (0..1) scales the opposite swings.
  static Tween PunchScale(SceneObject& target, const Vec3& strength, float duration,
                          int vibrato = 10, float elasticity = 1.0f);
  static Tween PunchPosition(SceneObject& target, const Vec3& strength, float duration,
                             int vibrato = 10, float elasticity = 1.0f);
  /// World position from where the target is through `points`, joined by straight segments and
  /// covered at constant speed along their length (with a linear ease). See SetLookAt.
  static Tween Path(SceneObject& target, std::vector<Vec3> points, float duration);
  /// Any float: read once by `get` when the tween starts, written by `set` each step.
  static Tween Float(Scene& scene, std::function<float()> get, std::function<void(float)> set,
                     float to, float duration);
  /// An anchored position (pixels, y up) through a getter and a setter; with `snapping` every
  /// value written is rounded to whole pixels.
  static Tween AnchorPos(Scene& scene, std::function<Vec2()> get, std::function<void(Vec2)> set,
                         const Vec2& to, float duration, bool snapping = false);
  /// Only the x of an anchored position; y is read back and left as it is on every step.
  static Tween AnchorPosX(Scene& scene, std::function<Vec2()> get, std::function<void(Vec2)> set,
                          float x, float duration, bool snapping = false);

  /// Path tweens: turn the target to look at the point `share` of the path's length ahead of it,
  /// keeping the world's up direction up. Without it the path leaves the rotation alone.
  Tween& SetLookAt(float share) { return Call(&TweenRunner::SetLookAhead, share); }

 private:
  friend class Sequence;
  using TweenHandle::TweenHandle;
  static Tween Make(SceneObject& target, TweenKind kind, float duration);
};

/// A handle to a sequence: a timeline of tweens, intervals and callbacks that plays from its
/// creation and lasts until its latest tween or callback ends. Its children are driven by it:
/// its clock, loops, pause, restart and kill apply to them. Build it completely before it first
/// steps; additions after that are ignored. A tween can join only one sequence, before it has
/// moved; sequences cannot hold sequences. The timeline itself runs linearly (a sequence's own
/// ease is not used); a sequence paused by one of its callbacks resumes just after it.
class Sequence : public TweenHandle<Sequence> {
 public:
  Sequence() = default;
  static Sequence Create(Scene& scene);

  /// At the end of the timeline.
  Sequence& Append(const Tween& tween) { return Add(&TweenRunner::Append, tween); }
  /// At the same start as the tween added last.
  Sequence& Join(const Tween& tween) { return Add(&TweenRunner::Join, tween); }
  /// At `seconds` from the start of the timeline.
  Sequence& Insert(float seconds, const Tween& tween);
  Sequence& AppendInterval(float seconds) { return Call(&TweenRunner::AppendInterval, seconds); }
  /// Shifts everything added so far later by `seconds`.
  Sequence& PrependInterval(float seconds) { return Call(&TweenRunner::PrependInterval, seconds); }
  Sequence& AppendCallback(std::function<void()> callback) {
    return Call(&TweenRunner::AppendCallback, std::move(callback));
  }
  Sequence& InsertCallback(float seconds, std::function<void()> callback);

 private:
  using TweenHandle::TweenHandle;
  Sequence& Add(bool (TweenRunner::*add)(TweenRunner::Id, TweenRunner::Id), const Tween& tween);
};

}  // namespace rl
