#include "platform/tween/TweenRunner.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

// The frame's tween stage: every live root advanced by its clock, its children and loops after it.

namespace rl {

void TweenRunner::OnTweenStep(Scene& scene) {
  const Time& time = scene.GetEngine().GetTime();
  Step(time.DeltaTime(), time.UnscaledDeltaTime());
}

void TweenRunner::Step(float gameSeconds, float realSeconds) {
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

bool TweenRunner::TargetGone(const Node& n) const {
  if (!n.hasTarget) return false;
  const SceneObject* target = n.target.Get();
  return target == nullptr || target->IsDestroyPending();
}

bool TweenRunner::LinkGone(const Node& n) const {
  if (!n.hasLink) return false;
  const SceneObject* link = n.link.Get();
  return link == nullptr || link->IsDestroyPending();
}

float TweenRunner::ShareAt(const Node& n, int loop, float position) const {
  const float share = n.duration > 0.0f ? position / n.duration : 1.0f;
  return n.loopType == LoopType::Yoyo && (loop & 1) != 0 ? 1.0f - share : share;
}

void TweenRunner::Advance(std::uint32_t index, float seconds) {
  Node& n = At(index);
  if (n.completed) return;
  if (LinkGone(n) || TargetGone(n)) {
    KillIndex(index);
    return;
  }
  if (!n.delayDone) {
    n.delayElapsed += seconds;
    if (n.delayElapsed < n.delay) return;
    seconds = n.delayElapsed - n.delay;
    n.delayDone = true;
  }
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

  for (;;) {
    const float duration = n.duration;
    const bool loopEnds = duration <= 0.0f || position >= duration;
    const float to = loopEnds ? duration : position;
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
        if ((fresh || e.start > from) && e.start <= to && !FireAt(root, seq, e.start, e)) {
          return false;
        }
      } else if (e.start <= to && (fresh || e.end > from)) {
        if (!GotoChild(root, e.child, std::min(to, e.end) - e.start, false)) return false;
      }
    }
    return true;
  }
  for (std::size_t i = count; i-- > 0;) {
    const Entry& e = entries[i];
    if (e.child == kNone) {
      if (e.start < from && e.start >= to && !FireAt(root, seq, At(seq).duration - e.start, e)) {
        return false;
      }
    } else if (e.start < from && e.end >= to) {
      if (!GotoChild(root, e.child, std::max(to, e.start) - e.start, false)) return false;
    }
  }
  return true;
}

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
    const int loop = std::min(loops - 1, static_cast<int>(position / duration));
    share = ShareAt(c, loop, position - static_cast<float>(loop) * duration);
  }
  if (!TargetGone(c)) Apply(c, share);
  if (rewinding || position < total) {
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
    if (child != kNone) GotoChild(g, child, 0.0f, true);
  }
}

void TweenRunner::Finish(const Guard& g) {
  Node& n = At(g.index);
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

bool TweenRunner::Fire(const Guard& root, const std::function<void()>& callback) {
  callback();
  return Holds(root);
}

}  // namespace rl
