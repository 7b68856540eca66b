/*
 * Builds tweens and sequences on a scene's TweenRunner and returns handles to them. Each tween
 * factory creates a runner entry of one kind and then gives it its end value, punch or path
 * through Call, which does nothing on an empty handle; that is why the factories check nothing
 * after Make. Tweens of values that belong to no scene object take the scene itself and reach the
 * value through a getter and a setter. Sequences only pass on tweens of their own runner.
 */
#include "platform/tween/Tween.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace rl {

Tween Tween::Make(SceneObject& target, TweenKind kind, float duration) {
  // An object of a stored template is in no scene and cannot be tweened.
  Scene* scene = target.GetScene();
  if (scene == nullptr) return Tween();
  TweenRunner& runner = scene->GetSystem<TweenRunner>();
  return Tween(runner, runner.Create(kind, &target, duration));
}

Tween Tween::Move(SceneObject& target, const Vec3& to, float duration) {
  Tween t = Make(target, TweenKind::Position, duration);
  t.Call(&TweenRunner::SetEndValue, to);
  return t;
}

Tween Tween::LocalMove(SceneObject& target, const Vec3& to, float duration) {
  Tween t = Make(target, TweenKind::LocalPosition, duration);
  t.Call(&TweenRunner::SetEndValue, to);
  return t;
}

Tween Tween::Rotate(SceneObject& target, const Quat& to, float duration) {
  Tween t = Make(target, TweenKind::Rotation, duration);
  t.Call(&TweenRunner::SetEndRotation, to);
  return t;
}

Tween Tween::LocalRotate(SceneObject& target, const Quat& to, float duration) {
  Tween t = Make(target, TweenKind::LocalRotation, duration);
  t.Call(&TweenRunner::SetEndRotation, to);
  return t;
}

Tween Tween::LocalRotateBy(SceneObject& target, const Vec3& degrees, float duration) {
  Tween t = Make(target, TweenKind::LocalRotateBy, duration);
  // Handed over as degrees, because a quaternion cannot tell 720 degrees from no turn at all.
  t.Call(&TweenRunner::SetEndValue, degrees);
  return t;
}

Tween Tween::PunchScale(SceneObject& target, const Vec3& strength, float duration, int vibrato,
                        float elasticity) {
  Tween t = Make(target, TweenKind::PunchScale, duration);
  t.Call(&TweenRunner::SetPunch, strength, vibrato, elasticity);
  return t;
}

Tween Tween::PunchPosition(SceneObject& target, const Vec3& strength, float duration, int vibrato,
                           float elasticity) {
  Tween t = Make(target, TweenKind::PunchPosition, duration);
  t.Call(&TweenRunner::SetPunch, strength, vibrato, elasticity);
  return t;
}

Tween Tween::Path(SceneObject& target, std::vector<Vec3> points, float duration) {
  Tween t = Make(target, TweenKind::Path, duration);
  t.Call(&TweenRunner::SetPathPoints, std::move(points));
  return t;
}

Tween Tween::Float(Scene& scene, std::function<float()> get, std::function<void(float)> set,
                   float to, float duration) {
  TweenRunner& runner = scene.GetSystem<TweenRunner>();
  // There is no target object, so nothing here ties the tween to whatever the accessors reach
  // into; a caller needs SetLink for that.
  Tween t(runner, runner.Create(TweenKind::Float, nullptr, duration));
  t.Call(&TweenRunner::SetFloatAccessors, std::move(get), std::move(set));
  // The end value is passed as a Vec3, so a single float travels in x.
  t.Call(&TweenRunner::SetEndValue, Vec3(to, 0.0f, 0.0f));
  return t;
}

Tween Tween::AnchorPos(Scene& scene, std::function<Vec2()> get, std::function<void(Vec2)> set,
                       const Vec2& to, float duration, bool snapping) {
  TweenRunner& runner = scene.GetSystem<TweenRunner>();
  Tween t(runner, runner.Create(TweenKind::Vector2, nullptr, duration));
  t.Call(&TweenRunner::SetVec2Accessors, std::move(get), std::move(set), snapping);
  t.Call(&TweenRunner::SetEndValue, Vec3(to, 0.0f));
  return t;
}

Tween Tween::AnchorPosX(Scene& scene, std::function<Vec2()> get, std::function<void(Vec2)> set,
                        float x, float duration, bool snapping) {
  TweenRunner& runner = scene.GetSystem<TweenRunner>();
  Tween t(runner, runner.Create(TweenKind::Vector2X, nullptr, duration));
  t.Call(&TweenRunner::SetVec2Accessors, std::move(get), std::move(set), snapping);
  // Only x is a target for this kind; the zeros are filler and do not send y to 0.
  t.Call(&TweenRunner::SetEndValue, Vec3(x, 0.0f, 0.0f));
  return t;
}

Sequence Sequence::Create(Scene& scene) {
  TweenRunner& runner = scene.GetSystem<TweenRunner>();
  return Sequence(runner, runner.CreateSequence());
}

Sequence& Sequence::Add(bool (TweenRunner::*add)(TweenRunner::Id, TweenRunner::Id),
                        const Tween& tween) {
  // Both must live on the same runner; a tween of another scene stays where it is.
  TweenRunner* r = Get();
  // The answer of `add` is dropped, so the chain goes on without a sign when the runner refuses
  // the tween.
  if (r != nullptr && tween.Runner() == r) (r->*add)(id_, tween.Key());
  return *this;
}

// Not routed through Add, whose member pointer has no place for the time.
Sequence& Sequence::Insert(float seconds, const Tween& tween) {
  TweenRunner* r = Get();
  // The null test matters when both handles are empty: their runners then compare equal.
  if (r != nullptr && tween.Runner() == r) r->Insert(id_, seconds, tween.Key());
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
  // No tween is involved, so only the runner must still exist; otherwise the callback is discarded
  // without running.
  if (TweenRunner* r = Get()) r->InsertCallback(id_, seconds, std::move(callback));
  return *this;
}

}  // namespace rl
