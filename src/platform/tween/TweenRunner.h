#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Ease.h"

namespace rl {

class Scene;

/// How a tween with more than one loop starts its next loop.
enum class LoopType {
  Restart,  ///< jump back to the start value and play forward again
  Yoyo,     ///< play backwards to the start value, then forwards again, and so on
};

/// The tweening setup of the project. A runner copies these when it is made; every tween made
/// on it takes its defaults from here.
struct TweenSettings {
  Ease defaultEase = Ease::OutQuad;  ///< the project-wide default ease
  bool defaultAutoKill = true;       ///< a finished tween is discarded unless told otherwise
};

/// What a tween animates.
enum class TweenKind : std::uint8_t {
  Position,       ///< world position of the target object
  LocalPosition,  ///< local position of the target object
  Rotation,       ///< world rotation of the target object, to a target rotation
  LocalRotation,  ///< local rotation of the target object, to a target rotation
  LocalRotateBy,  ///< Euler degrees added about the target's own axes, relative to its start
  PunchScale,     ///< local scale punched away from its start and back
  PunchPosition,  ///< local position punched away from its start and back
  Path,           ///< world position along straight segments through a list of points
  Float,          ///< any float through a getter and a setter
  Vector2,        ///< any Vec2 through a getter and a setter (an anchored position)
  Vector2X,       ///< the x of a Vec2 through a getter and a setter, y left as it is
  Sequence,       ///< a timeline of other tweens, intervals and callbacks
};

/// Runs the tweens of one scene: a system of the scene (`scene.GetSystem<TweenRunner>()`),
/// stepped once per frame in the tween stage with the frame's game time or real time.
///
/// Tweens live in a pool and are addressed by index and generation, so a handle to a tween that
/// has ended reads as inactive and does nothing; killed slots are reused only after the step
/// that killed them, so a callback may kill anything, itself included. No memory is allocated
/// while stepping once the pool has grown to the number of tweens alive at once.
///
/// Game code uses the handles in Tween.h; the index-based members below serve them.
class TweenRunner final : public FrameSystem, public Object {
 public:
  static constexpr std::uint32_t kNone = 0xffffffffu;

  TweenRunner() = default;
  ~TweenRunner() override;

  TweenSettings settings;

  void OnTweenStep(Scene& scene) override;
  /// One step of `gameSeconds` for tweens on game time and `realSeconds` for those on real time.
  /// A step started from inside a tween callback is ignored.
  void Step(float gameSeconds, float realSeconds);

  /// Tweens and sequences alive and not inside a sequence (playing, paused or kept when done).
  std::size_t ActiveCount() const;

  // ---- Used by the handles (Tween.h). A stale (index, generation) pair does nothing. ----
  struct Id {
    std::uint32_t index = kNone;
    std::uint32_t generation = 0;
  };
  Id Create(TweenKind kind, SceneObject* target, float duration);
  Id CreateSequence();
  bool IsValid(Id id) const;

  void SetEndValue(Id id, const Vec3& value);
  void SetEndRotation(Id id, const Quat& value);
  void SetPunch(Id id, const Vec3& strength, int vibrato, float elasticity);
  void SetPathPoints(Id id, std::vector<Vec3> points);
  void SetFloatAccessors(Id id, std::function<float()> get, std::function<void(float)> set);
  void SetVec2Accessors(Id id, std::function<Vec2()> get, std::function<void(Vec2)> set,
                        bool snapping);

  void SetEase(Id id, Ease ease);
  void SetDelay(Id id, float seconds);
  void SetLoops(Id id, int loops, LoopType type);
  void SetRealTime(Id id, bool realTime);
  void SetAutoKill(Id id, bool autoKill);
  void SetSpeedBased(Id id, bool speedBased);
  void SetOnComplete(Id id, std::function<void()> callback);
  void SetLink(Id id, SceneObject* object);
  void SetLookAhead(Id id, float share);

  bool Append(Id sequence, Id child);
  bool Join(Id sequence, Id child);
  bool Insert(Id sequence, float atSeconds, Id child);
  void AppendInterval(Id sequence, float seconds);
  void PrependInterval(Id sequence, float seconds);
  void InsertCallback(Id sequence, float atSeconds, std::function<void()> callback);
  void AppendCallback(Id sequence, std::function<void()> callback);

  void Play(Id id);
  void Pause(Id id);
  void Restart(Id id);
  void Kill(Id id);
  void Complete(Id id);

  bool IsPlaying(Id id) const;
  bool IsComplete(Id id) const;
  bool IsInSequence(Id id) const;
  /// Seconds of one loop (for a speed-based tween, once it has started).
  float Duration(Id id) const;
  int CompletedLoops(Id id) const;

 private:
  struct Entry {
    float start = 0.0f;  ///< seconds into the sequence's loop
    float end = 0.0f;
    std::uint32_t child = kNone;  ///< kNone: a callback
    std::function<void()> callback;
  };

  // Fields used on every step come first, so stepping touches little memory per tween.
  struct Node {
    std::uint32_t generation = 1;
    std::uint32_t epoch = 0;  ///< bumped by every control call; a running step then stands down
    std::uint32_t parent = kNone;
    TweenKind kind = TweenKind::Position;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool alive = false;
    bool playing = false;
    bool started = false;
    bool delayDone = false;
    bool completed = false;
    bool loopFresh = true;
    bool realTime = false;
    bool autoKill = true;
    bool speedBased = false;
    bool hasTarget = false;
    bool hasLink = false;
    bool snapping = false;
    int loops = 1;  ///< -1: endless
    int completedLoops = 0;
    float duration = 0.0f;  ///< seconds of one loop (the speed, in speed-based tweens)
    float delay = 0.0f;
    float delayElapsed = 0.0f;
    float loopPos = 0.0f;  ///< seconds into the current loop
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    Quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Ref<SceneObject> target;
    Ref<SceneObject> link;

    int vibrato = 10;
    float elasticity = 1.0f;
    float lookAhead = -1.0f;  ///< share of the path's length; negative: no turning
    std::vector<Vec3> points;
    std::vector<float> distances;  ///< path length up to each point, from the start position
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Vec2()> getVec2;
    std::function<void(Vec2)> setVec2;
    std::function<void()> onComplete;

    std::vector<Entry> entries;  ///< sequences: children and callbacks, by start time
    float lastInsert = 0.0f;     ///< sequences: where the last added tween was placed
  };

  // Stops a tween step that a callback has invalidated (killed, restarted, completed).
  struct Guard {
    std::uint32_t index;
    std::uint32_t generation;
    std::uint32_t epoch;
  };

  static constexpr std::uint32_t kBlockShift = 10;
  static constexpr std::uint32_t kBlockSize = 1u << kBlockShift;

  Node& At(std::uint32_t index) { return blocks_[index >> kBlockShift][index & (kBlockSize - 1)]; }
  const Node& At(std::uint32_t index) const {
    return blocks_[index >> kBlockShift][index & (kBlockSize - 1)];
  }
  Node* Find(Id id);
  const Node* Find(Id id) const;
  Node* FindFreeRoot(Id id);
  std::uint32_t Allocate();
  bool Holds(const Guard& g) const;
  Guard GuardOf(std::uint32_t index) const;

  void Advance(std::uint32_t index, float seconds);
  bool Startup(std::uint32_t index);
  bool TargetGone(const Node& n) const;
  bool LinkGone(const Node& n) const;
  void Apply(Node& n, float share);
  void ApplyPunch(Node& n, Transform& t, float share);
  void ApplyPath(Node& n, Transform& t, float share);
  Vec3 PathPoint(const Node& n, float distance) const;
  float ShareAt(const Node& n, int loop, float position) const;
  bool ApplyLoopSpan(const Guard& root, std::uint32_t index, float from, float to);
  bool Cycle(const Guard& root, std::uint32_t seq, float from, float to, bool fresh, bool backward);
  bool GotoChild(const Guard& root, std::uint32_t child, float position, bool rewinding);
  void Rewind(std::uint32_t index);
  void Finish(const Guard& g);
  bool Fire(const Guard& root, const std::function<void()>& callback);
  bool FireAt(const Guard& root, std::uint32_t seq, float loopPos, const Entry& e);
  bool Place(Id sequence, float at, Id child, bool advanceCursor);
  void KillIndex(std::uint32_t index);
  void Compact();
  void Reset(Node& n);

  std::vector<std::unique_ptr<Node[]>> blocks_;
  std::uint32_t capacity_ = 0;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> pendingFree_;  ///< killed; reusable after the current step
  std::vector<std::uint32_t> freeing_;      ///< the other half of pendingFree_ while freeing
  std::vector<std::uint32_t> active_;       ///< top-level tweens in the order they were made
  bool stepping_ = false;
  bool dirty_ = false;  ///< something was killed or moved into a sequence since the last compaction
};

}  // namespace rl
