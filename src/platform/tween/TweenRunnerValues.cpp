/*
 * Startup runs once per tween, before its first Apply, and records the start value, the path
 * distances and any speed-based duration. Apply then turns a linear share of the loop into an
 * eased value and writes it to the target or setter. Values are computed from the recorded start,
 * not from the last step, so loops and restarts do not drift. Callers check TargetGone before
 * Apply, which dereferences the target directly.
 */
#include "platform/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"

// What a tween does to its target: the start values taken when it starts, and the eased value
// set at each step.

namespace rl {

namespace {

// At 1 the end value is returned as is, because a + (b - a) can miss b by rounding.
Vec3 Mix(const Vec3& a, const Vec3& b, float e) {
  return e == 1.0f ? b : a + (b - a) * e;
}
Vec2 Mix(const Vec2& a, const Vec2& b, float e) {
  return e == 1.0f ? b : a + (b - a) * e;
}
float Mix(float a, float b, float e) {
  return e == 1.0f ? b : a + (b - a) * e;
}
Quat MixRotation(const Quat& a, const Quat& b, float e) {
  if (e == 1.0f) return b;
  if (e == 0.0f) return a;
  return glm::slerp(a, b, e);
}

}  // namespace

// On false the caller kills a root or skips a child. A sequence records nothing itself: each child
// starts when the timeline first reaches it, so it picks up values left by earlier children.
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
      // The size of the rotation leading from start to end, making a speed mean degrees per
      // second.
      amount = glm::degrees(glm::angle(glm::inverse(n.fromRotation) * n.toRotation));
      break;
    case TweenKind::LocalRotateBy:
      if (t == nullptr) return false;
      n.fromRotation = t->LocalRotation();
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
      // The first segment leads from the target's position to the first point. From the origin
      // through (3,0,0) and (3,4,0), the distances are 3 and 7.
      Vec3 previous = n.from;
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
    // Until here the duration held the speed: 10 units at speed 5 give 2 seconds. A speed of zero
    // gives duration 0, which ShareAt treats as the end of the loop.
    n.duration = n.duration > 0.0f ? amount / n.duration : 0.0f;
  }
  n.started = true;
  return true;
}

// The share is linear and already mirrored for Yoyo loops, so easing it here makes a backward loop
// retrace the forward curve.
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
      // Scaling the Euler angles instead of using slerp keeps whole turns: 720 degrees spins
      // twice.
      n.target->GetTransform().SetLocalRotation(
          e == 1.0f ? n.toRotation : n.fromRotation * EulerDegrees(n.to * e));
      return;
    }
    case TweenKind::PunchScale:
    case TweenKind::PunchPosition:
      // The share goes in uneased, since ApplyPunch eases each leg separately.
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
      // Read afresh each time, so y keeps whatever other code has set meanwhile.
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
  // Vibrato 10 over 0.5 seconds gives 5 legs. The small addition keeps a product just under a
  // whole number from losing a leg, and two legs are the least that go out and back.
  const int legs =
      std::max(2, static_cast<int>(std::floor(static_cast<float>(n.vibrato) * n.duration + 1e-4f)));
  // The offset at the end of a leg, with -1 standing for the start. For strength 1, 5 legs and
  // elasticity 0.5 the offsets are 1, -0.4, 0.6, -0.2 and 0.
  const auto offset = [&](int leg) -> Vec3 {
    if (leg < 0 || leg >= legs - 1) return Vec3(0.0f);
    const Vec3 strength = n.to * (1.0f - static_cast<float>(leg) / static_cast<float>(legs));
    if (leg == 0 || (leg & 1) == 0) return strength;
    return -strength * n.elasticity;
  };
  Vec3 value(0.0f);
  if (share < 1.0f) {
    // Leg i is i + 1 units long, so 5 legs make 15 units. A share of 0.5 is 7.5 units: leg 3
    // starts at 6 and is 4 long, so it is 0.375 done.
    const float units = std::max(0.0f, share) * static_cast<float>(legs * (legs + 1) / 2);
    int leg = 0;
    float legStart = 0.0f;
    while (leg < legs - 1 && units >= legStart + static_cast<float>(leg + 1)) {
      legStart += static_cast<float>(leg + 1);
      ++leg;
    }
    const float e = EaseValue(n.ease, (units - legStart) / static_cast<float>(leg + 1));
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
  // Finds the segment whose end is the first at or beyond the distance. With distances 3 and 7,
  // distance 5 falls in the second segment, halfway from the first point.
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
  // An eased value below 0 holds at the start, and one of 1 or more lands exactly on the last
  // point.
  const float along = std::max(0.0f, e) * length;
  const Vec3 position = e >= 1.0f ? n.points.back() : PathPoint(n, along);
  t.SetPosition(position);
  if (n.lookAhead < 0.0f || length <= 0.0f) return;
  // Past the end the look-ahead point is the end itself: the last facing is kept.
  const Vec3 ahead = PathPoint(n, std::min(length, along + n.lookAhead * length));
  // Two nearly equal points give no usable direction, so the rotation is left as it was.
  if (glm::length(ahead - position) > 1e-5f) t.LookAt(ahead, Vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace rl
