/*
 * Runs a pool of tweens that move transforms or feed setter callbacks from a start value to an end
 * value over time, singly or on a sequence's timeline. Setters and placement calls configure a
 * tween before it starts; Step then hands each playing top-level tween to Advance, which waits out
 * the delay, captures start values in Startup, and writes values through Apply. A sequence drives
 * its children through Cycle and GotoChild, so they take no time from Step themselves. User
 * callbacks may kill, pause or restart what is running, so callers compare a saved generation and
 * epoch after each one, and dead slots are recycled only in Compact.
 */
#include "platform/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace rl {
namespace {

Vec3 Mix(const Vec3& a, const Vec3& b, float e) {
  // At e == 1 the end value is returned as is, because a + (b - a) can miss b by a rounding error.
  // The factor is not clamped, so one outside 0..1 extrapolates.
  return e == 1.0f ? b : a + (b - a) * e;
}
Vec2 Mix(const Vec2& a, const Vec2& b, float e) {
  return e == 1.0f ? b : a + (b - a) * e;
}
float Mix(float a, float b, float e) {
  return e == 1.0f ? b : a + (b - a) * e;
}
Quat MixRotation(const Quat& a, const Quat& b, float e) {
  // Both ends return the given quaternion itself, so slerp rounding cannot leave a finished or
  // rewound rotation slightly off.
  if (e == 1.0f) return b;
  if (e == 0.0f) return a;
  return glm::slerp(a, b, e);
}

}  // namespace

TweenRunner::~TweenRunner() = default;

// ---------------------------------------------------------------------------------- pool

TweenRunner::Node* TweenRunner::Find(Id id) {
  // An Id stays usable only while its slot is alive with the same generation. After a kill, or
  // once the slot is reused, the lookup gives null, and the public calls built on it do nothing or
  // return a default.
  if (id.index >= capacity_) return nullptr;
  Node& n = At(id.index);
  return n.alive && n.generation == id.generation ? &n : nullptr;
}

const TweenRunner::Node* TweenRunner::Find(Id id) const {
  if (id.index >= capacity_) return nullptr;
  const Node& n = At(id.index);
  return n.alive && n.generation == id.generation ? &n : nullptr;
}

// A tween whose timing may still change: not started and not placed in a sequence.
TweenRunner::Node* TweenRunner::FindFreeRoot(Id id) {
  Node* n = Find(id);
  return n != nullptr && !n->started && n->parent == kNone ? n : nullptr;
}

bool TweenRunner::IsValid(Id id) const {
  return Find(id) != nullptr;
}

// Hands out a recycled slot if there is one, else the next unused index. Nodes live in separately
// allocated blocks, so growing the pool moves only block pointers, and Node references held across
// a callback that creates tweens stay valid.
std::uint32_t TweenRunner::Allocate() {
  if (!free_.empty()) {
    const std::uint32_t index = free_.back();
    free_.pop_back();
    return index;
  }
  // True when the used blocks are exactly full, the very first call included. The mask test needs
  // kBlockSize to be a power of two.
  if ((capacity_ & (kBlockSize - 1)) == 0) {
    blocks_.push_back(std::make_unique<Node[]>(kBlockSize));
    // No list holds a slot twice, so none outgrows the pool: making and killing tweens never
    // allocates but when the pool grows.
    const std::size_t slots = capacity_ + kBlockSize;
    free_.reserve(slots);
    pendingFree_.reserve(slots);
    freeing_.reserve(slots);
    active_.reserve(slots);
  }
  return capacity_++;
}

void TweenRunner::Reset(Node& n) {
  // Keep the vectors' storage, so reusing a slot for a path or a sequence does not allocate.
  std::vector<Vec3> points = std::move(n.points);
  std::vector<float> distances = std::move(n.distances);
  std::vector<Entry> entries = std::move(n.entries);
  points.clear();
  distances.clear();
  entries.clear();
  // The generation outlives the wipe. If it went back to its default, an Id from an earlier use of
  // the slot could match a new tween.
  const std::uint32_t generation = n.generation;
  n = Node{};
  n.generation = generation;
  n.points = std::move(points);
  n.distances = std::move(distances);
  n.entries = std::move(entries);
}

// The new tween is already playing and top-level, so it starts on the next step unless it is
// placed in a sequence or paused first. With a null target, hasTarget stays false, and a kind that
// needs a transform then fails in Startup and is killed.
TweenRunner::Id TweenRunner::Create(TweenKind kind, SceneObject* target, float duration) {
  const std::uint32_t index = Allocate();
  Node& n = At(index);
  n.alive = true;
  n.playing = true;
  n.kind = kind;
  n.ease = settings.defaultEase;
  n.autoKill = settings.defaultAutoKill;
  n.duration = std::max(0.0f, duration);
  if (target != nullptr) {
    n.target = target;
    n.hasTarget = true;
  }
  active_.push_back(index);
  return {index, n.generation};
}

TweenRunner::Id TweenRunner::CreateSequence() {
  return Create(TweenKind::Sequence, nullptr, 0.0f);
}

std::size_t TweenRunner::ActiveCount() const {
  std::size_t count = 0;
  for (std::uint32_t index : active_) {
    const Node& n = At(index);
    // Dead tweens and placed children can linger in active_ until the next Compact, hence the
    // filter.
    if (n.alive && n.parent == kNone) ++count;
  }
  return count;
}

// Snapshot taken before running callbacks. Kill, Pause, Restart and Complete all raise the epoch,
// so a later Holds tells whether a callback took control of this tween.
TweenRunner::Guard TweenRunner::GuardOf(std::uint32_t index) const {
  const Node& n = At(index);
  return {index, n.generation, n.epoch};
}

bool TweenRunner::Holds(const Guard& g) const {
  const Node& n = At(g.index);
  return n.alive && n.generation == g.generation && n.epoch == g.epoch;
}

void TweenRunner::KillIndex(std::uint32_t index) {
  Node& n = At(index);
  if (!n.alive) return;
  n.alive = false;
  n.playing = false;
  // Raising the generation here, not when the slot is freed, makes outstanding Ids stale at once.
  // Raising the epoch stops a step in progress for this tween at its next Holds check.
  ++n.generation;
  ++n.epoch;
  if (n.kind == TweenKind::Sequence) {
    for (const Entry& e : n.entries) {
      // A sequence owns its children: Kill refuses a placed child, so this is how they end.
      if (e.child != kNone) KillIndex(e.child);
    }
  }
  // The slot's callbacks may be running right now (a tween killing itself): free it later.
  pendingFree_.push_back(index);
  dirty_ = true;
}

// Drops dead and placed tweens from active_, then recycles the dead slots. The list must be
// filtered before slots reach free_; otherwise a reused index could stand in active_ twice and
// advance twice per step.
void TweenRunner::Compact() {
  if (!dirty_) return;
  dirty_ = false;
  std::size_t kept = 0;
  for (std::uint32_t index : active_) {
    const Node& n = At(index);
    if (n.alive && n.parent == kNone) active_[kept++] = index;
  }
  active_.resize(kept);
  // Destroying a callback may run destructors that kill more tweens; those land in the other
  // buffer and are freed next time.
  freeing_.swap(pendingFree_);
  for (std::uint32_t index : freeing_) {
    Reset(At(index));
    free_.push_back(index);
  }
  freeing_.clear();
  // Kills made by destructors during the loop set the flag too, but this keeps the rule explicit:
  // a non-empty pending list means there is work for the next call.
  if (!pendingFree_.empty()) dirty_ = true;
}

// ---------------------------------------------------------------------------------- setup

void TweenRunner::SetEndValue(Id id, const Vec3& value) {
  if (Node* n = Find(id)) n->to = value;
}

void TweenRunner::SetEndRotation(Id id, const Quat& value) {
  if (Node* n = Find(id)) n->toRotation = glm::normalize(value);
}

void TweenRunner::SetPunch(Id id, const Vec3& strength, int vibrato, float elasticity) {
  if (Node* n = Find(id)) {
    n->to = strength;
    n->vibrato = std::max(0, vibrato);
    n->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  }
}

void TweenRunner::SetPathPoints(Id id, std::vector<Vec3> points) {
  if (Node* n = Find(id)) {
    n->points = std::move(points);
    // Reserving now lets Startup fill one distance per point without allocating in the middle of a
    // step.
    n->distances.reserve(n->points.size());
  }
}

void TweenRunner::SetFloatAccessors(Id id, std::function<float()> get,
                                    std::function<void(float)> set) {
  if (Node* n = Find(id)) {
    n->getFloat = std::move(get);
    n->setFloat = std::move(set);
  }
}

void TweenRunner::SetVec2Accessors(Id id, std::function<Vec2()> get, std::function<void(Vec2)> set,
                                   bool snapping) {
  if (Node* n = Find(id)) {
    n->getVec2 = std::move(get);
    n->setVec2 = std::move(set);
    n->snapping = snapping;
  }
}

void TweenRunner::SetEase(Id id, Ease ease) {
  if (Node* n = Find(id)) n->ease = ease;
}

void TweenRunner::SetDelay(Id id, float seconds) {
  if (Node* n = FindFreeRoot(id)) n->delay = std::max(0.0f, seconds);
}

void TweenRunner::SetLoops(Id id, int loops, LoopType type) {
  if (Node* n = FindFreeRoot(id)) {
    // Any negative count means endless and is stored as -1; 0 becomes 1, so a tween plays at least
    // one loop.
    n->loops = loops < 0 ? -1 : std::max(1, loops);
    n->loopType = type;
  }
}

void TweenRunner::SetRealTime(Id id, bool realTime) {
  // Step reads this from top-level tweens only, so a placed child follows the clock of its
  // sequence.
  if (Node* n = Find(id)) n->realTime = realTime;
}

void TweenRunner::SetAutoKill(Id id, bool autoKill) {
  if (Node* n = Find(id)) n->autoKill = autoKill;
}

void TweenRunner::SetSpeedBased(Id id, bool speedBased) {
  if (Node* n = FindFreeRoot(id)) n->speedBased = speedBased;
}

void TweenRunner::SetOnComplete(Id id, std::function<void()> callback) {
  if (Node* n = Find(id)) n->onComplete = std::move(callback);
}

void TweenRunner::SetLink(Id id, SceneObject* object) {
  if (Node* n = Find(id)) {
    n->link = object;
    n->hasLink = object != nullptr;
  }
}

void TweenRunner::SetLookAhead(Id id, float share) {
  if (Node* n = Find(id); n != nullptr && n->kind == TweenKind::Path) {
    n->lookAhead = share < 0.0f ? -1.0f : share;
  }
}

// ---------------------------------------------------------------------------------- sequences

bool TweenRunner::Place(Id sequence, float at, Id child, bool advanceCursor) {
  Node* s = Find(sequence);
  Node* c = Find(child);
  if (s == nullptr || c == nullptr || s == c || s->kind != TweenKind::Sequence || s->started ||
      c->kind == TweenKind::Sequence || c->parent != kNone || c->started) {
    return false;
  }
  c->parent = sequence.index;
  if (c->loops < 0) c->loops = 1;  // an endless child would never let the sequence end
  Entry e;
  // The child's delay and loops are baked into the entry, which is why FindFreeRoot blocks changes
  // to them afterwards. Placed at 2 with delay 0.5, duration 1 and 2 loops, it spans 2.5 to 4.5.
  e.start = at + c->delay;
  e.end = e.start + c->duration * static_cast<float>(c->loops);
  e.child = child.index;
  const float end = e.end;
  // upper_bound puts the entry after others with the same start, so entries stay sorted by start
  // and ties keep the order of insertion.
  const auto where = std::upper_bound(s->entries.begin(), s->entries.end(), e.start,
                                      [](float t, const Entry& x) { return t < x.start; });
  s->entries.insert(where, std::move(e));
  // The cursor holds the placement time without the child's delay, so a following Join lines up
  // with where this child was put, not with where it begins to move.
  if (advanceCursor) s->lastInsert = at;
  s->duration = std::max(s->duration, end);
  dirty_ = true;  // the child leaves the top-level list
  return true;
}

bool TweenRunner::Append(Id sequence, Id child) {
  const Node* s = Find(sequence);
  return s != nullptr && Place(sequence, s->duration, child, true);
}

bool TweenRunner::Join(Id sequence, Id child) {
  const Node* s = Find(sequence);
  return s != nullptr && Place(sequence, s->lastInsert, child, true);
}

bool TweenRunner::Insert(Id sequence, float atSeconds, Id child) {
  return Place(sequence, std::max(0.0f, atSeconds), child, true);
}

void TweenRunner::AppendInterval(Id sequence, float seconds) {
  Node* s = Find(sequence);
  if (s == nullptr || s->kind != TweenKind::Sequence || s->started) return;
  // Only the length grows; lastInsert stays, so a Join after an interval still aligns with the
  // last placed child.
  s->duration += std::max(0.0f, seconds);
}

void TweenRunner::PrependInterval(Id sequence, float seconds) {
  Node* s = Find(sequence);
  if (s == nullptr || s->kind != TweenKind::Sequence || s->started) return;
  seconds = std::max(0.0f, seconds);
  for (Entry& e : s->entries) {
    e.start += seconds;
    e.end += seconds;
  }
  s->lastInsert += seconds;
  s->duration += seconds;
}

// Adds a point entry, with start equal to end and no child, by which Cycle tells it from a tween.
// It leaves lastInsert alone, so callbacks do not affect a later Join.
void TweenRunner::InsertCallback(Id sequence, float atSeconds, std::function<void()> callback) {
  Node* s = Find(sequence);
  if (s == nullptr || s->kind != TweenKind::Sequence || s->started || !callback) return;
  Entry e;
  e.start = e.end = std::max(0.0f, atSeconds);
  e.callback = std::move(callback);
  const float at = e.start;
  const auto where = std::upper_bound(s->entries.begin(), s->entries.end(), at,
                                      [](float t, const Entry& x) { return t < x.start; });
  s->entries.insert(where, std::move(e));
  s->duration = std::max(s->duration, at);
}

void TweenRunner::AppendCallback(Id sequence, std::function<void()> callback) {
  const Node* s = Find(sequence);
  if (s != nullptr) InsertCallback(sequence, s->duration, std::move(callback));
}

// ---------------------------------------------------------------------------------- control

void TweenRunner::Play(Id id) {
  Node* n = Find(id);
  // A completed tween is not resumed here, as its position is already at the end; Restart clears
  // that state.
  if (n != nullptr && n->parent == kNone && !n->completed) n->playing = true;
}

void TweenRunner::Pause(Id id) {
  Node* n = Find(id);
  if (n == nullptr || n->parent != kNone) return;
  n->playing = false;
  // If a callback pauses its own sequence, the changed epoch makes Fire return false, and the rest
  // of the step is dropped.
  ++n->epoch;
}

// Rewinds and plays again, delay included. The started flag is kept, so Startup does not run again
// and a speed-based duration stays as first computed.
void TweenRunner::Restart(Id id) {
  Node* n = Find(id);
  if (n == nullptr || n->parent != kNone) return;
  ++n->epoch;
  // The start values captured at the first play stay: rewinding puts the targets back on them.
  if (n->started) Rewind(id.index);
  n->delayElapsed = 0.0f;
  n->delayDone = false;
  n->loopPos = 0.0f;
  n->completedLoops = 0;
  n->loopFresh = true;
  n->completed = false;
  n->playing = true;
}

void TweenRunner::Kill(Id id) {
  const Node* n = Find(id);
  if (n != nullptr && n->parent == kNone) KillIndex(id.index);
}

// Jumps to the final state and finishes. Endless tweens are refused because they have no last
// loop. For a sequence, the children's own completion callbacks can fire on the way, but its
// callback entries are not run.
void TweenRunner::Complete(Id id) {
  Node* n = Find(id);
  if (n == nullptr || n->parent != kNone || n->completed || n->loops < 0) return;
  // Raised before the guard is taken: a step already running this tween stops, while the guard
  // below matches the new epoch.
  ++n->epoch;
  if (!n->started && !Startup(id.index)) {
    KillIndex(id.index);
    return;
  }
  n->delayDone = true;
  const Guard g = GuardOf(id.index);
  const float last = static_cast<float>(n->loops - 1);
  if (n->kind != TweenKind::Sequence) {
    if (!TargetGone(*n)) Apply(*n, ShareAt(*n, static_cast<int>(last), n->duration));
  } else if (n->loopType == LoopType::Yoyo && n->loops % 2 == 0) {
    Rewind(id.index);
  } else {
    for (std::size_t i = 0; i < n->entries.size(); ++i) {
      const Entry& e = n->entries[i];
      // Each child goes to the end of its own span in start order, so among children on the same
      // target the one starting last has the final word. A false result means a callback took
      // over, and completion is abandoned.
      if (e.child != kNone && !GotoChild(g, e.child, e.end - e.start, false)) return;
    }
  }
  n->completedLoops = n->loops;
  n->loopPos = n->duration;
  Finish(g);
}

bool TweenRunner::IsPlaying(Id id) const {
  const Node* n = Find(id);
  if (n == nullptr) return false;
  // A child's own playing flag is not what drives it, so the answer comes from its sequence.
  if (n->parent != kNone) n = &At(n->parent);
  return n->playing && !n->completed;
}

bool TweenRunner::IsComplete(Id id) const {
  const Node* n = Find(id);
  return n != nullptr && n->completed;
}

bool TweenRunner::IsInSequence(Id id) const {
  const Node* n = Find(id);
  return n != nullptr && n->parent != kNone;
}

// Gives the length of one loop, without delay. For a speed-based tween the field holds the speed
// until Startup turns it into seconds.
float TweenRunner::Duration(Id id) const {
  const Node* n = Find(id);
  return n != nullptr ? n->duration : 0.0f;
}

int TweenRunner::CompletedLoops(Id id) const {
  const Node* n = Find(id);
  return n != nullptr ? n->completedLoops : 0;
}

// ---------------------------------------------------------------------------------- stepping

void TweenRunner::OnTweenStep(Scene& scene) {
  const Time& time = scene.GetEngine().GetTime();
  Step(time.DeltaTime(), time.UnscaledDeltaTime());
}

void TweenRunner::Step(float gameSeconds, float realSeconds) {
  // A callback that calls Step again gets no nested step. Nothing compacts active_ while the loop
  // runs, so the indexes below count stay in place even if new tweens are appended.
  if (stepping_) return;
  stepping_ = true;
  Compact();
  // Tweens made during the step (by callbacks) first move on the next step.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t index = active_[i];
    const Node& n = At(index);
    if (!n.alive || n.parent != kNone || !n.playing) continue;
    Advance(index, n.realTime ? realSeconds : gameSeconds);
  }
  stepping_ = false;
  Compact();
}

// hasTarget separates a tween that never had an object, which may live on its accessors, from one
// whose object has gone.
bool TweenRunner::TargetGone(const Node& n) const {
  if (!n.hasTarget) return false;
  const SceneObject* target = n.target.Get();
  return target == nullptr || target->IsDestroyPending();
}

// The link is a second object whose end also ends the tween. Only Advance asks, so it matters for
// top-level tweens and not for placed children.
bool TweenRunner::LinkGone(const Node& n) const {
  if (!n.hasLink) return false;
  const SceneObject* link = n.link.Get();
  return link == nullptr || link->IsDestroyPending();
}

// Turns a position within a loop into a share of the way, mirrored on odd yoyo loops: 0.5 s into
// loop 1 of a 2 s tween is 1 - 0.25 = 0.75. A zero duration counts as already at the end.
float TweenRunner::ShareAt(const Node& n, int loop, float position) const {
  const float share = n.duration > 0.0f ? position / n.duration : 1.0f;
  return n.loopType == LoopType::Yoyo && (loop & 1) != 0 ? 1.0f - share : share;
}

void TweenRunner::Advance(std::uint32_t index, float seconds) {
  Node& n = At(index);
  if (n.completed) return;
  if (LinkGone(n) || TargetGone(n)) {
    // Killed rather than finished, so onComplete does not fire when the object disappears.
    KillIndex(index);
    return;
  }
  if (!n.delayDone) {
    n.delayElapsed += seconds;
    if (n.delayElapsed < n.delay) return;
    // Time beyond the delay goes into the first loop: with delay 0.5, 0.4 already elapsed and a
    // step of 0.2, the tween starts 0.1 s in.
    seconds = n.delayElapsed - n.delay;
    n.delayDone = true;
  }
  // Start values are read only after the delay, so changes made to the target while waiting are
  // taken into account.
  if (!n.started && !Startup(index)) {
    KillIndex(index);
    return;
  }
  const Guard g = GuardOf(index);
  float position = n.loopPos + seconds;

  if (n.kind != TweenKind::Sequence) {
    // No callbacks between a tween's loops, so a long step can jump straight to its loop.
    const float duration = n.duration;
    if (duration > 0.0f && position < duration) {
      n.loopPos = position;
      Apply(n, ShareAt(n, n.completedLoops, position));
      return;
    }
    // Clamped so that a vanishingly short loop cannot overflow the count.
    const int passed =
        duration > 0.0f ? static_cast<int>(std::min(1e9, static_cast<double>(position) / duration))
                        : 1;
    if (n.loops >= 0 && n.completedLoops + passed >= n.loops) {
      n.completedLoops = n.loops;
      n.loopPos = duration;
      // The last loop is applied at exactly its full duration, so however long the step was, the
      // tween lands on its end value, or on its start value after an even yoyo count.
      Apply(n, ShareAt(n, n.loops - 1, duration));
      Finish(g);
      return;
    }
    n.completedLoops += passed;
    n.loopPos =
        duration > 0.0f ? std::max(0.0f, position - static_cast<float>(passed) * duration) : 0.0f;
    Apply(n, ShareAt(n, n.completedLoops, n.loopPos));
    return;
  }

  // A sequence must walk loop by loop, because entries in each loop have to run. With duration 2,
  // loopPos 1.5 and a step of 3 s, it plays 1.5 to 2, then 0 to 2, then 0 to 0.5.
  for (;;) {
    const float duration = n.duration;
    const bool loopEnds = duration <= 0.0f || position >= duration;
    const float to = loopEnds ? duration : position;
    // On false a callback has killed, paused, restarted or completed the sequence. Leave at once
    // without writing loopPos, which would overwrite the state that call set up.
    if (!ApplyLoopSpan(g, index, n.loopPos, to)) return;
    n.loopPos = to;
    n.loopFresh = false;
    if (!loopEnds) return;
    ++n.completedLoops;
    if (n.loops >= 0 && n.completedLoops >= n.loops) {
      Finish(g);
      return;
    }
    position -= duration;
    n.loopPos = 0.0f;
    if (n.loopType == LoopType::Restart) {
      // Children go back to their start before the next loop. Yoyo needs no rewind, and its
      // loopFresh stays false so that a callback sitting at the turning point is not fired twice.
      Rewind(index);
      n.loopFresh = true;
    }
    if (duration <= 0.0f) return;  // an empty timeline plays one loop per step
  }
}

bool TweenRunner::ApplyLoopSpan(const Guard& root, std::uint32_t index, float from, float to) {
  const Node& n = At(index);
  const bool backward = n.loopType == LoopType::Yoyo && (n.completedLoops & 1) != 0;
  if (!backward) return Cycle(root, index, from, to, n.loopFresh, false);
  // loopPos counts upwards on backward loops too, so the span is mirrored: in a loop of 4 s,
  // moving from 1 to 2 means timeline 3 down to 2.
  return Cycle(root, index, n.duration - from, n.duration - to, false, true);
}

// Moves a sequence's timeline from `from` to `to` (seconds into its loop): children in the span
// are driven in start order (backwards: in reverse), callbacks in it are fired. `fresh` means
// nothing of this loop has played yet, so entries at the very start count too.
bool TweenRunner::Cycle(const Guard& root, std::uint32_t seq, float from, float to, bool fresh,
                        bool backward) {
  // Entries cannot change once the sequence has started, and a killed sequence keeps its storage
  // until the step ends, so indexing stays valid through callbacks.
  const std::vector<Entry>& entries = At(seq).entries;
  const std::size_t count = entries.size();
  if (!backward) {
    for (std::size_t i = 0; i < count; ++i) {
      const Entry& e = entries[i];
      if (e.child == kNone) {
        // The span excludes its start and includes its end, so consecutive steps neither skip a
        // callback nor repeat one. A fresh loop has no earlier span, so an entry at 0 needs the
        // extra condition.
        if ((fresh || e.start > from) && e.start <= to && !FireAt(root, seq, e.start, e)) {
          return false;
        }
      } else if (e.start <= to && (fresh || e.end > from)) {
        // A child that ends within the span is sent to its exact end. For one spanning 1 to 3 and
        // a step from 0.5 to 3.5, the position is 3 - 1 = 2, its full length.
        if (!GotoChild(root, e.child, std::min(to, e.end) - e.start, false)) return false;
      }
    }
    return true;
  }
  for (std::size_t i = count; i-- > 0;) {
    const Entry& e = entries[i];
    if (e.child == kNone) {
      // The entry time is mirrored back to loopPos: a callback at 1 in a 4 s loop is reached at
      // loopPos 3 on the way back.
      if (e.start < from && e.start >= to && !FireAt(root, seq, At(seq).duration - e.start, e)) {
        return false;
      }
    } else if (e.start < from && e.end >= to) {
      if (!GotoChild(root, e.child, std::max(to, e.start) - e.start, false)) return false;
    }
  }
  return true;
}

// Puts a child at a position on its own time, counted over all its loops, and fires its onComplete
// when it newly reaches the end. Returns false only if that callback changed the root sequence,
// and then the caller must stop.
bool TweenRunner::GotoChild(const Guard& root, std::uint32_t child, float position,
                            bool rewinding) {
  Node& c = At(child);
  if (!c.alive) return true;
  if (!c.started) {
    // A child whose target is missing is skipped; the rest of the sequence plays on.
    if (rewinding || !Startup(child)) return true;
  }
  const float duration = c.duration;
  const int loops = std::max(1, c.loops);
  const float total = duration * static_cast<float>(loops);
  float share = 0.0f;
  if (duration <= 0.0f) {
    share = rewinding ? 0.0f : 1.0f;
  } else if (position >= total) {
    share = ShareAt(c, loops - 1, duration);
  } else {
    // With duration 1 and 2 yoyo loops, position 1.25 is loop 1 at 0.25, giving a share of 0.75.
    // The min keeps rounding in the division from reaching a loop that does not exist.
    const int loop = std::min(loops - 1, static_cast<int>(position / duration));
    share = ShareAt(c, loop, position - static_cast<float>(loop) * duration);
  }
  if (!TargetGone(c)) Apply(c, share);
  if (rewinding || position < total) {
    // Leaving the end clears the flag, so onComplete can fire again when the sequence's next loop
    // brings the child back there.
    c.completed = false;
    return true;
  }
  if (c.completed) return true;
  c.completed = true;
  return !c.onComplete || Fire(root, c.onComplete);
}

void TweenRunner::Rewind(std::uint32_t index) {
  Node& n = At(index);
  if (n.kind != TweenKind::Sequence) {
    if (!TargetGone(n)) Apply(n, 0.0f);
    return;
  }
  // Latest first, so that the earliest tween of a target leaves it at its own start value.
  const Guard g = GuardOf(index);
  for (std::size_t i = n.entries.size(); i-- > 0;) {
    const std::uint32_t child = n.entries[i].child;
    // The result can be ignored, because GotoChild returns before any completion callback when
    // rewinding.
    if (child != kNone) GotoChild(g, child, 0.0f, true);
  }
}

void TweenRunner::Finish(const Guard& g) {
  Node& n = At(g.index);
  // The state is set before the callback so that a Restart made inside it is the last word. Fire
  // then returns false, and autoKill does not remove the restarted tween.
  n.completed = true;
  n.playing = false;
  if (n.onComplete && !Fire(g, n.onComplete)) return;
  if (n.autoKill) KillIndex(g.index);
}

// The sequence's position moves to the callback first: if the callback pauses the sequence, it
// later resumes from there instead of running the callback again.
bool TweenRunner::FireAt(const Guard& root, std::uint32_t seq, float loopPos, const Entry& e) {
  Node& s = At(seq);
  s.loopPos = loopPos;
  s.loopFresh = false;
  return Fire(root, e.callback);
}

// Runs a callback and reports whether the root tween may carry on. Each caller passes the result
// up, so one false unwinds the whole step for that sequence.
bool TweenRunner::Fire(const Guard& root, const std::function<void()>& callback) {
  callback();
  return Holds(root);
}

// ---------------------------------------------------------------------------------- values

bool TweenRunner::Startup(std::uint32_t index) {
  Node& n = At(index);
  if (n.kind == TweenKind::Sequence) {
    n.started = true;
    return true;
  }
  if (TargetGone(n)) return false;
  Transform* t = n.hasTarget ? &n.target->GetTransform() : nullptr;
  float amount = 0.0f;  // how far the tween goes, for speed-based durations
  switch (n.kind) {
    case TweenKind::Position:
    case TweenKind::LocalPosition:
      if (t == nullptr) return false;
      n.from = n.kind == TweenKind::Position ? t->Position() : t->LocalPosition();
      amount = glm::length(n.to - n.from);
      break;
    case TweenKind::Rotation:
    case TweenKind::LocalRotation:
      if (t == nullptr) return false;
      n.fromRotation = n.kind == TweenKind::Rotation ? t->Rotation() : t->LocalRotation();
      amount = glm::degrees(glm::angle(glm::inverse(n.fromRotation) * n.toRotation));
      break;
    case TweenKind::LocalRotateBy:
      if (t == nullptr) return false;
      n.fromRotation = t->LocalRotation();
      // For this kind, n.to holds angles in degrees, and the end rotation is known only now that
      // the start is read.
      n.toRotation = glm::normalize(n.fromRotation * EulerDegrees(n.to));
      amount = glm::length(n.to);
      break;
    case TweenKind::PunchScale:
      if (t == nullptr) return false;
      n.from = t->LocalScale();
      break;
    case TweenKind::PunchPosition:
      if (t == nullptr) return false;
      n.from = t->LocalPosition();
      break;
    case TweenKind::Path: {
      if (t == nullptr) return false;
      n.from = t->Position();
      n.distances.clear();
      float length = 0.0f;
      Vec3 previous = n.from;
      // Stores the running length at each point, the table PathPoint searches. Legs of 3 and 4
      // units give 3 and 7.
      for (const Vec3& p : n.points) {
        length += glm::length(p - previous);
        n.distances.push_back(length);
        previous = p;
      }
      amount = length;
      break;
    }
    case TweenKind::Float:
      if (!n.getFloat) return false;
      n.from = Vec3(n.getFloat(), 0.0f, 0.0f);
      amount = std::abs(n.to.x - n.from.x);
      break;
    case TweenKind::Vector2:
    case TweenKind::Vector2X: {
      if (!n.getVec2) return false;
      const Vec2 v = n.getVec2();
      n.from = Vec3(v, 0.0f);
      amount = n.kind == TweenKind::Vector2 ? glm::length(Vec2(n.to) - v) : std::abs(n.to.x - v.x);
      break;
    }
    case TweenKind::Sequence:
      break;
  }
  // Inside a sequence the given value is always the duration.
  if (n.speedBased && n.parent == kNone && n.kind != TweenKind::PunchScale &&
      n.kind != TweenKind::PunchPosition) {
    // Until now duration held a speed in units, or degrees, per second: 10 units at 5 become 2 s.
    // Punches are excluded because their amount stays 0, which would make them instant.
    n.duration = n.duration > 0.0f ? amount / n.duration : 0.0f;
  }
  n.started = true;
  return true;
}

// Writes the value for a share of one loop. The transform kinds use the target without a check, so
// callers must have ruled out TargetGone first.
void TweenRunner::Apply(Node& n, float share) {
  switch (n.kind) {
    case TweenKind::Position:
      n.target->GetTransform().SetPosition(Mix(n.from, n.to, EaseValue(n.ease, share)));
      return;
    case TweenKind::LocalPosition:
      n.target->GetTransform().SetLocalPosition(Mix(n.from, n.to, EaseValue(n.ease, share)));
      return;
    case TweenKind::Rotation:
      n.target->GetTransform().SetRotation(
          MixRotation(n.fromRotation, n.toRotation, EaseValue(n.ease, share)));
      return;
    case TweenKind::LocalRotation:
      n.target->GetTransform().SetLocalRotation(
          MixRotation(n.fromRotation, n.toRotation, EaseValue(n.ease, share)));
      return;
    case TweenKind::LocalRotateBy: {
      const float e = EaseValue(n.ease, share);
      n.target->GetTransform().SetLocalRotation(
          e == 1.0f ? n.toRotation : n.fromRotation * EulerDegrees(n.to * e));
      return;
    }
    case TweenKind::PunchScale:
    case TweenKind::PunchPosition:
      ApplyPunch(n, n.target->GetTransform(), share);
      return;
    case TweenKind::Path:
      ApplyPath(n, n.target->GetTransform(), EaseValue(n.ease, share));
      return;
    case TweenKind::Float:
      if (n.setFloat) n.setFloat(Mix(n.from.x, n.to.x, EaseValue(n.ease, share)));
      return;
    case TweenKind::Vector2: {
      if (!n.setVec2) return;
      Vec2 v = Mix(Vec2(n.from), Vec2(n.to), EaseValue(n.ease, share));
      if (n.snapping) v = glm::round(v);
      n.setVec2(v);
      return;
    }
    case TweenKind::Vector2X: {
      if (!n.setVec2 || !n.getVec2) return;
      // The current vector is read again at each update and only x is replaced, so other code or
      // another tween can drive y meanwhile.
      Vec2 v = n.getVec2();
      v.x = Mix(n.from.x, n.to.x, EaseValue(n.ease, share));
      if (n.snapping) v.x = std::round(v.x);
      n.setVec2(v);
      return;
    }
    case TweenKind::Sequence:
      return;
  }
}

// The punch's legs: leg i of n takes (i + 1) / (n (n + 1) / 2) of the time. Leg 0 goes to the
// full strength, odd legs to the opposite side scaled by the elasticity, even legs to the same
// side, the strength shrinking by 1/n of itself after each leg; the last leg returns to the start.
void TweenRunner::ApplyPunch(Node& n, Transform& t, float share) {
  const int legs =
      std::max(2, static_cast<int>(std::floor(static_cast<float>(n.vibrato) * n.duration + 1e-4f)));
  const auto offset = [&](int leg) -> Vec3 {
    if (leg < 0 || leg >= legs - 1) return Vec3(0.0f);
    const Vec3 strength = n.to * (1.0f - static_cast<float>(leg) / static_cast<float>(legs));
    if (leg == 0 || (leg & 1) == 0) return strength;
    return -strength * n.elasticity;
  };
  Vec3 value(0.0f);
  if (share < 1.0f) {
    // Time is measured in units where leg i lasts i + 1. With 4 legs there are 10 units; share 0.5
    // is unit 5, in leg 2, which spans 3 to 6, so that leg is two thirds done.
    const float units = std::max(0.0f, share) * static_cast<float>(legs * (legs + 1) / 2);
    int leg = 0;
    float legStart = 0.0f;
    while (leg < legs - 1 && units >= legStart + static_cast<float>(leg + 1)) {
      legStart += static_cast<float>(leg + 1);
      ++leg;
    }
    const float e = EaseValue(n.ease, (units - legStart) / static_cast<float>(leg + 1));
    // Each leg runs from the previous leg's offset to its own. Offset -1 is zero, so the first leg
    // leaves from rest, and from share 1 on the value is exactly zero.
    value = Mix(offset(leg - 1), offset(leg), e);
  }
  if (n.kind == TweenKind::PunchScale) {
    t.SetLocalScale(n.from + value);
  } else {
    t.SetLocalPosition(n.from + value);
  }
}

Vec3 TweenRunner::PathPoint(const Node& n, float distance) const {
  if (distance <= 0.0f || n.distances.empty()) return n.from;
  // Finds the first point at or beyond the distance. With stored distances 3 and 7, distance 5
  // picks index 1 and lies (5 - 3) / 4 = 0.5 of the way from the first point to the second.
  const auto it = std::lower_bound(n.distances.begin(), n.distances.end(), distance);
  if (it == n.distances.end()) return n.points.back();
  const std::size_t k = static_cast<std::size_t>(it - n.distances.begin());
  const Vec3& a = k == 0 ? n.from : n.points[k - 1];
  const float startDistance = k == 0 ? 0.0f : n.distances[k - 1];
  const float length = n.distances[k] - startDistance;
  return length > 0.0f ? Lerp(a, n.points[k], (distance - startDistance) / length) : n.points[k];
}

void TweenRunner::ApplyPath(Node& n, Transform& t, float e) {
  if (n.points.empty()) return;
  const float length = n.distances.empty() ? 0.0f : n.distances.back();
  // Eased values outside 0..1 are held at the ends here and on the next line, so an overshooting
  // ease does not leave the path.
  const float along = std::max(0.0f, e) * length;
  const Vec3 position = e >= 1.0f ? n.points.back() : PathPoint(n, along);
  t.SetPosition(position);
  if (n.lookAhead < 0.0f || length <= 0.0f) return;
  // Past the end the look-ahead point is the end itself: the last facing is kept.
  const Vec3 ahead = PathPoint(n, std::min(length, along + n.lookAhead * length));
  // When the two points nearly coincide there is no usable direction, so the present rotation is
  // left alone.
  if (glm::length(ahead - position) > 1e-5f) t.LookAt(ahead, Vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace rl
