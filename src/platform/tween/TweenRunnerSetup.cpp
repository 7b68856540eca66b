/*
 * Writes settings into the live node behind a handle; a stale handle changes nothing. Delay, loops
 * and speed mode go through FindFreeRoot, because Startup and Place derive durations and entry
 * times from them. The other setters also reach started tweens and children. Delay, loops, vibrato
 * and elasticity are brought into range here, so stepping need not check them.
 */
#include "platform/tween/TweenRunner.h"

#include <algorithm>

#include "platform/core/Scene.h"

// What a tween or sequence is given before it plays: end values, ease, delay, loops, clock,
// callbacks and the object it is linked to.

namespace rl {

void TweenRunner::SetEndValue(Id id, const Vec3& value) {
  // One field serves several kinds: an end position, Euler degrees, a punch strength, or a float
  // in x.
  if (Node* n = Find(id)) n->to = value;
}

void TweenRunner::SetEndRotation(Id id, const Quat& value) {
  // Slerp and the angle measured in Startup expect unit quaternions.
  if (Node* n = Find(id)) n->toRotation = glm::normalize(value);
}

void TweenRunner::SetPunch(Id id, const Vec3& strength, int vibrato, float elasticity) {
  if (Node* n = Find(id)) {
    n->to = strength;
    // Vibrato counts legs per second, since ApplyPunch multiplies it by the duration.
    n->vibrato = std::max(0, vibrato);
    n->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  }
}

void TweenRunner::SetPathPoints(Id id, std::vector<Vec3> points) {
  if (Node* n = Find(id)) {
    n->points = std::move(points);
    // Reserved now so that filling the distances in Startup does not allocate during a step.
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
    // Any negative count becomes -1, endless; 0 becomes 1.
    n->loops = loops < 0 ? -1 : std::max(1, loops);
    n->loopType = type;
  }
}

void TweenRunner::SetRealTime(Id id, bool realTime) {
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
    // Kept apart from the reference so LinkGone can tell a link that died from one never set.
    n->hasLink = object != nullptr;
  }
}

void TweenRunner::SetLookAhead(Id id, float share) {
  if (Node* n = Find(id); n != nullptr && n->kind == TweenKind::Path) {
    n->lookAhead = share < 0.0f ? -1.0f : share;
  }
}

}  // namespace rl
