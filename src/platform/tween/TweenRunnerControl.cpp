/*
 * Resolves the handle to a live node, then changes play state on roots alone, because a child is
 * driven by its sequence's timeline. Pause, Restart and Complete bump the epoch, so a sequence
 * step whose callback calls them finds its guard stale and stops. Complete jumps to the end
 * through the same Startup, Apply, GotoChild and Finish that stepping uses.
 */
#include "platform/tween/TweenRunner.h"

// Playing, pausing, completing and killing tweens, and what the game may ask of a running one.

namespace rl {

void TweenRunner::Play(Id id) {
  Node* n = Find(id);
  if (n != nullptr && n->parent == kNone && !n->completed) n->playing = true;
}

void TweenRunner::Pause(Id id) {
  Node* n = Find(id);
  if (n == nullptr || n->parent != kNone) return;
  n->playing = false;
  ++n->epoch;
}

void TweenRunner::Restart(Id id) {
  Node* n = Find(id);
  if (n == nullptr || n->parent != kNone) return;
  // The bump precedes Rewind, which takes a guard of its own from the new epoch.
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

void TweenRunner::Complete(Id id) {
  Node* n = Find(id);
  if (n == nullptr || n->parent != kNone || n->completed || n->loops < 0) return;
  ++n->epoch;
  // Even a jump to the end needs the captured start values; if they cannot be taken, the tween
  // dies without its onComplete.
  if (!n->started && !Startup(id.index)) {
    KillIndex(id.index);
    return;
  }
  n->delayDone = true;
  const Guard g = GuardOf(id.index);
  // The last loop decides the end value: with two Yoyo loops, loop 1 is odd and ShareAt gives 0,
  // the start.
  const float last = static_cast<float>(n->loops - 1);
  if (n->kind != TweenKind::Sequence) {
    if (!TargetGone(*n)) Apply(*n, ShareAt(*n, static_cast<int>(last), n->duration));
  } else if (n->loopType == LoopType::Yoyo && n->loops % 2 == 0) {
    Rewind(id.index);
  } else {
    for (std::size_t i = 0; i < n->entries.size(); ++i) {
      const Entry& e = n->entries[i];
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
  // Following the parent is valid because KillIndex kills a sequence's children with it.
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

float TweenRunner::Duration(Id id) const {
  const Node* n = Find(id);
  return n != nullptr ? n->duration : 0.0f;
}

int TweenRunner::CompletedLoops(Id id) const {
  const Node* n = Find(id);
  return n != nullptr ? n->completedLoops : 0;
}

}  // namespace rl
