/*
 * Aims a camera straight down at a level and converts between world points and canvas pixels. A
 * mapping is a snapshot of the camera's matrices and the canvas size, so it has to be made again
 * once either changes. The object list is built through the same mapping, in one walk of the tree.
 */
#include "EditorView.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "platform/camera/Camera.h"
#include "platform/core/SceneObject.h"

namespace rl::editor {

void TopDownView::Place(Camera& camera) const {
  camera.fieldOfView = fieldOfView;
  // Pitched 90 degrees the camera looks down -y, and its up is +z: the map reads like the level
  // cameras see it from the start pad's side.
  camera.Owner().GetTransform().SetPositionAndRotation(Vec3(centreX, height, centreZ),
                                                       EulerDegrees(Vec3(90.0f, 0.0f, 0.0f)));
  // The far clip only grows here: a height of 45 needs at least 180, and coming lower again leaves
  // it there.
  camera.farClip = std::max(camera.farClip, height * 4.0f);
}

CanvasMapping CanvasMapping::Of(const Camera& camera, float width, float height) {
  // The renderer's own view and projection (SceneFrame::SetCamera), so a mark sits on what is
  // drawn.
  const Transform& t = camera.GetTransform();
  const Vec3 eye = t.Position();
  const Quat rotation = t.Rotation();
  const Mat4 view = glm::lookAtLH(eye, eye + rotation * Vec3(0, 0, 1), rotation * Vec3(0, 1, 0));
  const Mat4 projection = glm::perspectiveLH_NO(
      glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)), width / std::max(height, 1.0f),
      std::max(camera.nearClip, 1e-3f), std::max(camera.farClip, camera.nearClip + 1e-2f));
  // Sizes of at least 1 keep ToPlane's divisions by them finite.
  return CanvasMapping{projection * view, std::max(width, 1.0f), std::max(height, 1.0f)};
}

bool CanvasMapping::ToCanvas(const Vec3& world, float& x, float& y) const {
  const glm::vec4 clip = viewProj * glm::vec4(world, 1.0f);
  // Here w is the depth ahead of the eye; at zero or less the divide would fail or mirror the
  // point.
  if (clip.w <= 1e-6f) return false;
  x = (clip.x / clip.w + 1.0f) * 0.5f * width;
  // Clip y points up and canvas y down: 0.5 on a canvas 200 high gives 50.
  y = (1.0f - clip.y / clip.w) * 0.5f * height;
  return true;
}

bool CanvasMapping::ToPlane(float x, float y, float planeY, Vec3& world) const {
  const Mat4 inverse = glm::inverse(viewProj);
  const float ndcX = x / width * 2.0f - 1.0f;
  const float ndcY = 1.0f - y / height * 2.0f;
  glm::vec4 nearPoint = inverse * glm::vec4(ndcX, ndcY, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndcX, ndcY, 1.0f, 1.0f);
  const Vec3 a = Vec3(nearPoint) / nearPoint.w;
  const Vec3 b = Vec3(farPoint) / farPoint.w;
  const float dy = b.y - a.y;
  if (std::abs(dy) < 1e-6f) return false;
  // From y 40 to y -120, plane 0 lies at 0.25 of the way; the share may also fall outside 0..1.
  world = a + (b - a) * ((planeY - a.y) / dy);
  return true;
}

namespace {

void Describe(const SceneObject& object, const std::string& path, const CanvasMapping& mapping,
              nlohmann::json& out) {
  const Transform& t = object.GetTransform();
  const Vec3 p = t.Position();
  const Vec3 forward = t.Forward();
  float x = 0.0f;
  float y = 0.0f;
  const bool seen = mapping.ToCanvas(p, x, y);
  out.push_back({{"path", path},
                 {"world", {p.x, p.y, p.z}},
                 {"canvas", seen ? nlohmann::json{x, y} : nlohmann::json()},
                 {"yaw", glm::degrees(std::atan2(forward.x, forward.z))},
                 {"active", object.ActiveInHierarchy()}});
  for (const auto& child : object.Children()) {
    // The root's empty path adds no leading slash, so its children get bare names.
    Describe(*child, path.empty() ? child->Name() : path + "/" + child->Name(), mapping, out);
  }
}

}  // namespace

std::string DescribeLiveObjects(const SceneObject& root, const CanvasMapping& mapping) {
  nlohmann::json out = nlohmann::json::array();
  Describe(root, "", mapping, out);
  return out.dump();
}

}  // namespace rl::editor
