/*
 * Builds a sequence's timeline as entries sorted by start time, in seconds of one loop. Tweens
 * enter through Place and callbacks through InsertCallback, while intervals only stretch or shift
 * what is there. The duration doubles as the append position, and lastInsert is where Join puts a
 * tween beside the previous one. Edits end once the sequence starts, because stepping walks the
 * entries by index while callbacks run.
 */
#include "platform/tween/TweenRunner.h"

#include <algorithm>

// Sequences: children placed on a sequence's time line, intervals and callbacks.

namespace rl {

// Returns false with both nodes untouched if the child is a sequence, has started or already has a
// parent.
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
  // The delay becomes part of the placement, as GotoChild never reads it: at 1 with delay 0.5,
  // duration 2 and 3 loops, the entry spans 1.5 to 7.5.
  e.start = at + c->delay;
  e.end = e.start + c->duration * static_cast<float>(c->loops);
  e.child = child.index;
  const float end = e.end;
  // An upper bound puts equal start times in insertion order, which is the order Cycle plays them
  // in.
  const auto where = std::upper_bound(s->entries.begin(), s->entries.end(), e.start,
                                      [](float t, const Entry& x) { return t < x.start; });
  s->entries.insert(where, std::move(e));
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
  // Shifted too, so a later Join still lines up with the same tween.
  s->lastInsert += seconds;
  s->duration += seconds;
}

void TweenRunner::InsertCallback(Id sequence, float atSeconds, std::function<void()> callback) {
  Node* s = Find(sequence);
  // An empty callback is refused here because Fire calls it unchecked.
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

}  // namespace rl
