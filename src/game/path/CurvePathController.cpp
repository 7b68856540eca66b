#include "game/path/CurvePathController.h"

#include <algorithm>
#include <cmath>

#include "game/accidents/AccidentTrigger.h"
#include "game/flow/GameController.h"
#include "game/levels/LevelManager.h"
#include "platform/core/FieldTraits.h"
#include "platform/render/LineRenderer.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(CurvePathController)

void CurvePathController::Describe(FieldList<CurvePathController>& f) {
  f.Field("point1", &CurvePathController::point1)
      .Required()
      .Field("point2", &CurvePathController::point2)
      .Required()
      .Field("point3", &CurvePathController::point3)
      .Required()
      .Field("lineRenderer", &CurvePathController::lineRenderer)
      .Field("vertexCount", &CurvePathController::vertexCount, kVertexCountRange)
      .Field("speed", &CurvePathController::speed)
      .Unit(FieldUnit::SceneUnitsPerSecond)
      .Above(0)
      .Field("maxCurveDistance", &CurvePathController::maxCurveDistance)
      .Unit(FieldUnit::SceneUnits)
      .Above(0);
}

void CurvePathController::OnFirstFrame() {
  DeactivateLine();
  swipeSubscription_ = SwipeManager::OnSwipe.Subscribe(
      [this](SwipeManager::SwipeAction data) { SwipeDetector_OnSwipe(data); });
  pointList.clear();
  ResetPoint2Position();
  const Vec3 d = point3->GetTransform().Position() - point1->GetTransform().Position();
  relativeRight = Unit(Rotate90CW(d));
  relativeLeft = Unit(Rotate90CCW(d));
  currentVectorDirection = relativeRight;  // the hero begins at point1
  CalculateCurveLineMaxPoints();
}

void CurvePathController::OnDestroy() {
  if (swipeSubscription_ != 0) SwipeManager::OnSwipe.Unsubscribe(swipeSubscription_);
  swipeSubscription_ = 0;
}

void CurvePathController::Update() {
  SampleCurve();
}

void CurvePathController::ResetPoint2Position() {
  const Vec3 p1 = point1->GetTransform().Position();
  const Vec3 p3 = point3->GetTransform().Position();
  // The horizontal midpoint, at the height of point1 rather than the mean height.
  const Vec3 rest((p1.x + p3.x) * 0.5f, p1.y, (p1.z + p3.z) * 0.5f);
  point2->GetTransform().SetPosition(rest);
  defaultPosition = rest;
}

void CurvePathController::ActivateLine() {
  if (LineRenderer* line = lineRenderer.Get()) line->SetEnabled(true);
}

void CurvePathController::DeactivateLine() {
  if (LineRenderer* line = lineRenderer.Get()) line->SetEnabled(false);
}

void CurvePathController::ChangeDirectionVector(PlayerPosition playerPosition) {
  currentVectorDirection = playerPosition == PlayerPosition::Point3 ? relativeLeft : relativeRight;
}

namespace {

Vec3 Bezier(const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
  return Lerp(Lerp(p1, p2, t), Lerp(p2, p3, t), t);
}

}  // namespace

void CurvePathController::SampleCurve() {
  const Vec3 p1 = point1->GetTransform().Position();
  const Vec3 p2 = point2->GetTransform().Position();
  const Vec3 p3 = point3->GetTransform().Position();
  pointList.clear();
  pointList.push_back(p1);
  // Single-precision accumulation decides whether a sample lands at t = 1: with 12 steps the
  // thirteenth sample is at 0.99999988 and a fourteenth would pass 1.
  // A count below 1 would never reach t = 1, and past 2^24 steps the float t stops growing: a
  // count set outside the range level data may hold samples as the nearest end of it. Within the
  // range the accumulated error stays far below one step, so t alone ends the loop.
  const int steps = std::clamp(vertexCount, kVertexCountRange.min, kVertexCountRange.max);
  const float step = 1.0f / static_cast<float>(steps);
  for (float t = 0.0f; t <= 1.0f; t += step) pointList.push_back(Bezier(p1, p2, p3, t));
  pointList.push_back(p3);
  if (LineRenderer* line = lineRenderer.Get()) {
    line->SetPositionCount(static_cast<int>(pointList.size()));
    line->SetPositions(pointList);
  }
}

void CurvePathController::CalculateCurveLineMaxPoints() {
  const Vec3 p1 = point1->GetTransform().Position();
  const Vec3 p3 = point3->GetTransform().Position();
  const Vec3 right = defaultPosition + relativeRight * maxCurveDistance;
  const Vec3 left = defaultPosition + relativeLeft * maxCurveDistance;
  rightLineMaxPoint = Bezier(p1, right, p3, 0.5f);
  leftLineMaxPoint = Bezier(p1, left, p3, 0.5f);
}

void CurvePathController::SwipeDetector_OnSwipe(SwipeManager::SwipeAction data) {
  const GameController* game = GameController::Instance;
  const LevelManager* levels = LevelManager::Instance;
  if (game == nullptr || levels == nullptr) return;
  if (!game->IsLevelStarted() || game->IsLevelCompleted() || game->IsLevelPaused()) return;
  const AccidentTrigger* trigger = levels->CurrentAccidentTrigger();
  if (trigger == nullptr || !trigger->started) return;

  const float x = data.dragVectorDirection.x;
  const float sign = x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);
  const Vec3 stepDirection = Unit(currentVectorDirection * sign);
  // The report measures the drag since the last one, so the bend follows the thumb, whatever
  // the frame rate, the time scale or the screen.
  Transform& handle = point2->GetTransform();
  const Vec3 candidate =
      handle.Position() + stepDirection * (std::abs(data.distance) * speed / DragReferencePixels);
  // A step that would reach the limit is dropped whole, not shortened.
  if (glm::length(candidate - defaultPosition) < maxCurveDistance) handle.SetPosition(candidate);
}

}  // namespace rl::game
