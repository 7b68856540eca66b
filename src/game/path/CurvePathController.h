#pragma once

#include <vector>

#include "game/common/PlayerPosition.h"
#include "game/input/SwipeManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {
class LineRenderer;
}

namespace rl::game {

/// The rescue line of a level: a quadratic Bezier curve from point1 through the handle point2
/// to point3, sampled every frame for the line renderer and the hero's run. Drag reports push
/// the handle sideways within maxCurveDistance of its rest position.
class CurvePathController : public Behaviour {
  RL_BEHAVIOUR(CurvePathController, Behaviour)
 public:
  static void Describe(FieldList<CurvePathController>& f);
  /// Level data beyond it is refused: the line is sampled again every frame.
  static constexpr FieldRange<int> kVertexCountRange{1, 1024};

  /// The drag, in the canvas's reference pixels, that moves the handle by `speed` scene units.
  /// The line was tuned at 60 frames per second in a 540 x 960 window, where each window pixel
  /// (two reference pixels) of a frame's drag moved the handle by `speed` x 1/60 s; measuring
  /// the drag as distance with this divisor keeps that feel at any frame rate and density.
  static constexpr float DragReferencePixels = 120.0f;

  Ref<SceneObject> point1;
  Ref<SceneObject> point2;
  Ref<SceneObject> point3;
  Ref<LineRenderer> lineRenderer;
  int vertexCount = 12;  ///< curve subdivisions, at least 1
  /// Handle travel in scene units per `DragReferencePixels` reference pixels of drag.
  float speed = 0.0f;
  float maxCurveDistance = 0.0f;  ///< scene units around the handle's rest position

  std::vector<Vec3> pointList;
  Vec3 relativeRight{0.0f};
  Vec3 relativeLeft{0.0f};
  Vec3 currentVectorDirection{0.0f};
  Vec3 defaultPosition{0.0f};
  Vec3 rightLineMaxPoint{0.0f};
  Vec3 leftLineMaxPoint{0.0f};

  SceneObject* Point1() const { return point1.Get(); }
  SceneObject* Point2() const { return point2.Get(); }
  SceneObject* Point3() const { return point3.Get(); }

  void ResetPoint2Position();
  void ActivateLine();
  void DeactivateLine();
  /// A rightward drag pushes the handle to the right of the hero's end of the line.
  void ChangeDirectionVector(PlayerPosition playerPosition);
  /// The list itself, valid within this frame.
  std::vector<Vec3>& GetPointListSnapshot() { return pointList; }

  static Vec3 Rotate90CW(Vec3 aDir) { return Vec3(aDir.z, 0.0f, -aDir.x); }
  static Vec3 Rotate90CCW(Vec3 aDir) { return Vec3(-aDir.z, 0.0f, aDir.x); }

  void OnFirstFrame() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void CalculateCurveLineMaxPoints();
  void SampleCurve();
  void SwipeDetector_OnSwipe(SwipeManager::SwipeAction data);

  SubscriptionId swipeSubscription_ = 0;
};

}  // namespace rl::game
