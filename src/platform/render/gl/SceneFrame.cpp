/*
 * Turns a scene into the lists one frame draws. Begin resets the view, light, look and lists,
 * SetCamera derives the matrices and the culling planes, and Collect walks the scene's behaviours;
 * they run in that order, because Collect culls with the planes and measures from the eye. Mesh
 * instances go into the cache's meshes, while ribbons, particles and shadows go into lists here.
 * `points_` and `sides_` are scratch space that each ribbon overwrites.
 */
#include "platform/render/gl/SceneFrame.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/Camera.h"
#include "platform/core/Scene.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/gl/MeshCache.h"

namespace rl::gl {
namespace {

Vec3 ToVec3(const Color& c) {
  return Vec3(c.r, c.g, c.b);
}

// Copies the look field by field, leaving the behaviour's own state alone. A look field added to
// RenderSettings must be added here too, or the frame keeps its default whatever the scene says.
void CopyLook(const RenderSettings& from, RenderSettings& to) {
  to.skyTopColor = from.skyTopColor;
  to.skyHorizonColor = from.skyHorizonColor;
  to.ambientColor = from.ambientColor;
  to.fogColor = from.fogColor;
  to.fogStart = from.fogStart;
  to.fogEnd = from.fogEnd;
  to.groundHeight = from.groundHeight;
  to.shadowStrength = from.shadowStrength;
}

}  // namespace

template <class WidthAt, class ColorAt>
void SceneFrame::AddRibbon(WidthAt widthAt, ColorAt colorAt) {
  const std::vector<Vec3>& points = points_;
  if (points.size() < 2) return;
  sides_.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The direction at a point runs from its previous to its next neighbour; an end point stands
    // in for the neighbour it lacks.
    const Vec3 prev = points[i > 0 ? i - 1 : i];
    const Vec3 next = points[i + 1 < points.size() ? i + 1 : i];
    Vec3 along = next - prev;
    // Coincident points have no direction and a line aimed at the eye has no sideways, so both get
    // a fixed axis rather than normalising a zero vector.
    if (glm::length(along) < 1e-6f) along = Vec3(1, 0, 0);
    // Perpendicular to both the line and the sight line, so the strip shows its full width to the
    // camera.
    Vec3 side = glm::cross(glm::normalize(along), points[i] - eye);
    if (glm::length(side) < 1e-6f) side = Vec3(0, 1, 0);
    sides_[i] = glm::normalize(side) * (0.5f * widthAt(i));
  }
  // Neighbouring quads share the offsets at their common point, so bends leave no gap. Each
  // segment makes two triangles: 3 points give 2 quads, 12 vertices.
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const RibbonVertex a{points[i] - sides_[i], ToVec4(colorAt(i))};
    const RibbonVertex b{points[i] + sides_[i], ToVec4(colorAt(i))};
    const RibbonVertex c{points[i + 1] - sides_[i + 1], ToVec4(colorAt(i + 1))};
    const RibbonVertex d{points[i + 1] + sides_[i + 1], ToVec4(colorAt(i + 1))};
    for (const RibbonVertex& v : {a, b, c, c, b, d}) ribbons.push_back(v);
  }
}

void SceneFrame::Begin() {
  view = projection = viewProj = Mat4(1.0f);
  eye = Vec3(0.0f);
  cameraRight = Vec3(1, 0, 0);
  cameraUp = Vec3(0, 1, 0);
  lightDir = kDefaultLightDir;
  lightColor = Vec3(1.0f);
  // Collect replaces only the sky and fog colours when the scene has no look, so the other values
  // must not linger from the last frame.
  CopyLook(defaultLook_, settings);
  ribbons.clear();
  particles.clear();
  shadows.clear();
}

void SceneFrame::SetCamera(const Camera& camera, int width, int height) {
  const Transform& t = camera.GetTransform();
  eye = t.Position();
  const Quat rotation = t.Rotation();
  // This world is left-handed (+x right, +y up, +z forward), so the view and projection are too.
  view = glm::lookAtLH(eye, eye + rotation * Vec3(0, 0, 1), rotation * Vec3(0, 1, 0));
  // The limits keep the matrix finite: the angle stays off 0 and 180 degrees, and the far plane
  // stays beyond the near one. Near 0.3 with far 0 gives a far plane at 0.31.
  projection = glm::perspectiveLH_NO(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)),
                                     static_cast<float>(width) / static_cast<float>(height),
                                     std::max(camera.nearClip, 1e-3f),
                                     std::max(camera.farClip, camera.nearClip + 1e-2f));
  cameraRight = rotation * Vec3(1, 0, 0);
  cameraUp = rotation * Vec3(0, 1, 0);
  viewProj = projection * view;
  ExtractPlanes();
}

void SceneFrame::ExtractPlanes() {
  // glm stores columns, so after transposing, m[i] is row i. A point is in view when -w <= x <= w,
  // and likewise for y and z, which gives two planes per axis: clip x = -3 with w = 2 makes row 3
  // + row 0 equal -1, outside. The depth pair relies on the -1..1 range of the projection above.
  const Mat4 m = glm::transpose(viewProj);
  planes[0] = m[3] + m[0];
  planes[1] = m[3] - m[0];
  planes[2] = m[3] + m[1];
  planes[3] = m[3] - m[1];
  planes[4] = m[3] + m[2];
  planes[5] = m[3] - m[2];
  // Unit normals make the plane equation a distance in scene units, which SphereVisible compares
  // with a radius.
  for (Vec4& p : planes) p /= glm::length(Vec3(p));
}

// A sphere is rejected only when wholly behind one plane: with radius 1, a distance of -0.5 is
// kept and -1.5 is not. Near a corner of the frustum a sphere just outside can still pass, which
// costs a draw but loses nothing visible.
bool SceneFrame::SphereVisible(const Vec3& centre, float radius) const {
  for (const Vec4& p : planes) {
    if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

void SceneFrame::Collect(Scene& scene, const Camera& camera, MeshCache& meshes,
                         RenderStats& stats) {
  // A frame that failed half-way (a bad mesh file) leaves none of its instances behind.
  meshes.ClearInstances();
  // The look is settled before the loop because the shadows read its strength and ground height. A
  // disabled RenderSettings counts as none.
  if (auto* look = scene.FindObjectOfType<RenderSettings>(); look && look->Enabled()) {
    CopyLook(*look, settings);
  } else {
    const Color bg = camera.background;
    settings.skyHorizonColor = bg;
    settings.fogColor = bg;
    settings.skyTopColor = Color{bg.r * 0.7f, bg.g * 0.8f, bg.b * 0.95f, 1.0f};
  }
  if (auto* light = scene.FindObjectOfType<Light>(); light && light->Enabled()) {
    // The light shines along its forward axis; the shader wants the way towards it.
    lightDir = -Unit(light->GetTransform().Forward());
    lightColor = ToVec3(light->color) * light->intensity;
  }

  for (Behaviour* b : scene.Behaviours()) {
    if (!b->IsActiveAndEnabled()) continue;
    const TypeInfo& type = b->GetType();
    if (type.IsA(MeshRenderer::StaticType())) {
      auto& r = static_cast<MeshRenderer&>(*b);
      const Transform& t = r.GetTransform();
      const Vec3 scale = t.LossyScale();
      GpuMesh& mesh = meshes.For(r, scale);
      MeshInstance instance;
      instance.model = t.LocalToWorld();
      instance.lit = ToVec4(r.material.LitColor());
      const Color* shade = r.material.ShadeColor();
      // Alpha tells the cases apart: 1 with a shade colour, 0 without one.
      instance.shade = shade ? Vec4(shade->r, shade->g, shade->b, 1.0f) : Vec4(0.0f);
      // The largest axis scale keeps an unevenly scaled mesh inside its sphere: a bounding radius
      // of 0.5 at scale (1, -4, 2) reaches 2. The sphere is centred on the object's origin, so the
      // bounding radius has to be measured from there.
      const float reach =
          mesh.boundingRadius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
      if (!SphereVisible(Vec3(instance.model[3]), reach)) {
        ++stats.culled;
      } else if (instance.lit.a < 0.999f) {
        const Vec3 p(instance.model[3]);
        // Kept with its distance from the eye, because blended surfaces depend on the order they
        // are drawn in.
        mesh.transparent.emplace_back(glm::length(p - eye), instance);
      } else {
        mesh.opaque.push_back(instance);
      }
      // Culled meshes get here too, since an object out of view can still drop a shadow into it.
      if (r.castShadows && r.primitive != MeshPrimitive::Plane && settings.shadowStrength > 0.0f) {
        const Vec3 p(instance.model[3]);
        const float radius =
            mesh.footprint * std::max(std::abs(scale.x), std::abs(scale.z)) * 1.25f;
        const float height = p.y - settings.groundHeight;
        // Fades as the object rises, gone at three times its own width above the ground.
        const float fade = 1.0f - std::clamp(height / std::max(radius * 6.0f, 1e-3f), 0.0f, 1.0f);
        if (height > -radius && fade > 0.0f && radius > 0.0f) {
          // Lifted by 0.01 so that it does not fight the ground for the same depth.
          shadows.push_back(Sprite{Vec4(p.x, settings.groundHeight + 0.01f, p.z, radius * 2.0f),
                                   Vec4(0.05f, 0.07f, 0.15f, settings.shadowStrength * fade)});
        }
      }
    } else if (type.IsA(LineRenderer::StaticType())) {
      auto& line = static_cast<LineRenderer&>(*b);
      line.WorldPositions(points_);
      AddRibbon([&](std::size_t) { return line.width; }, [&](std::size_t) { return line.color; });
    } else if (type.IsA(TrailRenderer::StaticType())) {
      auto& trail = static_cast<TrailRenderer&>(*b);
      const auto& points = trail.Points();
      if (points.size() < 2) continue;
      points_.clear();
      for (const auto& p : points) points_.push_back(p.position);
      const double newest = points.back().birth;
      // Age runs from 0 at the newest point, which must be last in the list, to 1 after `time`. It
      // is measured from that point's birth, not from the current time: with `time` 2, a point
      // born 1 before the newest has age 0.5, so half the width and a colour midway to endColor. A
      // `time` of 0 or less makes the whole trail zero wide.
      const auto age = [&](std::size_t i) {
        return trail.time > 0.0f
                   ? std::clamp(static_cast<float>(newest - points[i].birth) / trail.time, 0.0f,
                                1.0f)
                   : 1.0f;
      };
      AddRibbon([&](std::size_t i) { return trail.width * (1.0f - age(i)); },
                [&](std::size_t i) {
                  const float a = age(i);
                  return Color{Lerp(trail.color.r, trail.endColor.r, a),
                               Lerp(trail.color.g, trail.endColor.g, a),
                               Lerp(trail.color.b, trail.endColor.b, a),
                               Lerp(trail.color.a, trail.endColor.a, a)};
                });
    } else if (type.IsA(ParticleSystem::StaticType())) {
      auto& system = static_cast<ParticleSystem&>(*b);
      for (const auto& p : system.Particles()) {
        particles.push_back(Sprite{Vec4(p.position, system.SizeOf(p)), ToVec4(system.ColorOf(p))});
      }
    }
  }
}

}  // namespace rl::gl
