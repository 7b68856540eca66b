#pragma once

#include <string>

#include "platform/core/Math.h"

namespace rl {
class Camera;
class SceneObject;
}  // namespace rl

namespace rl::editor {

/// The editor's look at a level: straight down from `height` scene units above the ground point
/// (`centreX`, `centreZ`), so the ground's x runs to the right and its z up the screen.
struct TopDownView {
  float centreX = 0.0f;
  float centreZ = 0.0f;
  float height = 45.0f;
  float fieldOfView = 40.0f;  ///< vertical, degrees

  /// Puts `camera` (the scene's main camera) where this view looks from.
  void Place(Camera& camera) const;
};

/// Page pixels of the canvas (x right, y down) and where a world point falls on it, through the
/// main camera exactly as the renderer draws it.
struct CanvasMapping {
  Mat4 viewProj{1.0f};
  float width = 1.0f;   ///< canvas width, page pixels
  float height = 1.0f;  ///< canvas height, page pixels

  static CanvasMapping Of(const Camera& camera, float width, float height);
  /// False for a point behind the camera.
  bool ToCanvas(const Vec3& world, float& x, float& y) const;
  /// Where the ray through canvas point (x, y) meets the level plane y = `planeY`; false when it
  /// runs parallel to it.
  bool ToPlane(float x, float y, float planeY, Vec3& world) const;
};

/// The live objects under `root` as a JSON array, each with its path from `root` (names joined
/// by '/'), its world position, its canvas position and its world yaw in degrees: what the page
/// hit-tests and draws its marks from.
std::string DescribeLiveObjects(const SceneObject& root, const CanvasMapping& mapping);

}  // namespace rl::editor
