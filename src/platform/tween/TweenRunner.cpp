#include "platform/tween/TweenRunner.h"

#include <algorithm>

#include "platform/core/Scene.h"

// The runner's pool of nodes: ids, allocation, reuse and the compaction of freed nodes. The
// other TweenRunner*.cpp files hold its setup, sequences, control, stepping and values.

namespace rl {

TweenRunner::~TweenRunner() = default;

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

}  // namespace rl
