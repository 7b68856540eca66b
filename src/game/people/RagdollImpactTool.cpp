/*
 * Turns a mouse click into a shove on one body part of a ragdoll. On the frame of the click,
 * Update casts a ray from the main camera through the pointer, has the RagdollHelper on the same
 * object go limp, and stores the struck body, the push and its end time. Those three fields carry
 * the shove over the following frames until game time reaches the end.
 */
#include "game/people/RagdollImpactTool.h"

#include <cmath>
#include <limits>

#include "game/people/Ally.h"
#include "game/people/RagdollSwitch.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(StairDismount)

namespace {
constexpr float kImpactSeconds = 0.15f;  // game seconds of shoving after a click
constexpr float kImpactSpeed = 2.0f;     // scene units per second added each frame
}  // namespace

// Pinhole projection: the screen is mapped to -1..1 on both axes and scaled to a plane one unit in
// front of the camera. With a 60 degree field of view, halfHeight is about 0.577, so on 1920 x
// 1080 the middle of the right edge gives x of about 1.026 and y of 0.
ScreenRay ScreenPointToRay(const Camera& camera, Vec2 point, Vec2 screenSize) {
  const Transform& t = camera.GetTransform();
  // At least one pixel, so that a screen of zero size does not divide by zero.
  const float width = std::max(screenSize.x, 1.0f);
  const float height = std::max(screenSize.y, 1.0f);
  const float halfHeight = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  const float x = (2.0f * point.x / width - 1.0f) * halfHeight * (width / height);
  const float y = (2.0f * point.y / height - 1.0f) * halfHeight;
  return ScreenRay{t.Position(), Unit(t.Rotation() * Vec3(x, y, 1.0f))};
}

void StairDismount::Describe(FieldList<StairDismount>& f) {
  f.Field("impactEndTime", &StairDismount::impactEndTime)
      .Field("impactTarget", &StairDismount::impactTarget)
      .Field("impact", &StairDismount::impact);
}

void StairDismount::OnFirstFrame() {
  for (Rigidbody* body : Owner().GetComponentsInChildren<Rigidbody>()) {
    body->Owner().AddComponent<RagdollPartScript>();
  }
}

void StairDismount::Update() {
  const Input& input = GetEngine().GetSystem<Input>();
  const float now = static_cast<float>(GetEngine().GetTime().Elapsed());
  RagdollHelper* helper = GetComponent<RagdollHelper>();

  if (input.GetMouseButtonDown(0)) {
    if (const Camera* camera = Camera::Main(GetScene())) {
      const ScreenRay ray = ScreenPointToRay(*camera, input.MousePosition(), input.ScreenSize());
      PhysicsWorld& world = GetScene().GetSystem<PhysicsWorld>();
      world.SyncTransforms();  // the animated bones have moved since the last physics step
      auto hit = world.Raycast(ray.origin, ray.direction, std::numeric_limits<float>::infinity(),
                               kDefaultRayLayers);
      // A click that meets no rigid body changes nothing, so an earlier shove runs on to its own
      // end.
      if (hit && hit->rigidbody != nullptr) {
        if (helper != nullptr) helper->SetRagdolled(true);
        impactTarget = hit->rigidbody;
        impact = ray.direction * kImpactSpeed;
        impactEndTime = now + kImpactSeconds;
      }
    }
  }
  if (input.GetKeyDown(Key::Space) && helper != nullptr) helper->SetRagdolled(false);
  // Tested on the frame of the click as well, so the shove starts at once.
  if (now < impactEndTime && impactTarget) {
    impactTarget->AddForce(impact, ForceMode::VelocityChange);
  }
}

}  // namespace rl::game
