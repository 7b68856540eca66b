#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Light.h"
#include "platform/render/gl/RenderStats.h"
#include "platform/render/gl/ScreenTint.h"
#include "platform/render/gl/SkyRows.h"

namespace rl {
class Camera;
class Scene;
}  // namespace rl

namespace rl::gl {

class MeshCache;

struct RibbonVertex {
  Vec3 position;
  Vec4 color;
};

struct Sprite {
  Vec4 center;  ///< xyz, size across in scene units
  Vec4 color;
};

inline Vec4 ToVec4(const Color& c) {
  return Vec4(c.r, c.g, c.b, c.a);
}

/// What one frame of the scene draws, seen from its main camera: the view, the light and the
/// look, the mesh instances (kept in each mesh of the cache), the lines, trails, particles and
/// blob shadows. One lives as long as the renderer, so its lists keep their capacity.
struct SceneFrame {
  /// Particles the list has room for from the start: more than the busiest level shows at once,
  /// so that a blast does not grow it in its frame (beyond, it grows as lists do).
  static constexpr std::size_t kParticleRoom = 2048;
  SceneFrame() { particles.reserve(kParticleRoom); }

  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Mat4 viewProj{1.0f};
  Vec3 eye{0.0f};
  Vec3 cameraRight{1, 0, 0};
  Vec3 cameraUp{0, 1, 0};
  /// Towards the light, when the scene has none.
  static inline const Vec3 kDefaultLightDir = glm::normalize(Vec3(-0.4f, 0.8f, -0.45f));
  Vec3 lightDir = kDefaultLightDir;
  Vec3 lightColor{1.0f};
  /// The scene's values for this frame; a behaviour of no scene, holding the defaults.
  RenderSettings settings;
  /// The interface's full-screen tints, which every colour of the scene takes.
  ScreenTint tint;
  std::vector<RibbonVertex> ribbons;
  std::vector<Sprite> particles;
  std::vector<Sprite> shadows;
  SkyRows skyRows;  ///< the large opaque planes in view, which hide the sky behind them
  Vec4 planes[6];   ///< the view frustum's planes, normals pointing inwards

  /// Starts a frame: the default light and look, empty lists.
  void Begin();
  /// The view and projection of `camera` on a target of `width` x `height` pixels.
  void SetCamera(const Camera& camera, int width, int height);
  bool SphereVisible(const Vec3& centre, float radius) const;
  /// Gathers what `scene` draws this frame: its look (from `camera`'s background when it has
  /// none) and light, and every live mesh, line, trail and particle system; meshes wholly out of
  /// view are counted in `stats`, not kept.
  void Collect(Scene& scene, const Camera& camera, MeshCache& meshes, RenderStats& stats);

 private:
  void ExtractPlanes();
  /// Adds a camera-facing quad strip through `points_` to the ribbons as separate triangles, so
  /// that every line and trail of a frame goes into one draw. `widthAt` and `colorAt` take the
  /// index.
  template <class WidthAt, class ColorAt>
  void AddRibbon(WidthAt widthAt, ColorAt colorAt);

  const RenderSettings defaultLook_{};  ///< a behaviour of no scene, holding the defaults
  std::vector<Vec3> points_;            ///< the ribbon being added, world space
  std::vector<Vec3> sides_;             ///< half its width across, at each point
};

}  // namespace rl::gl
