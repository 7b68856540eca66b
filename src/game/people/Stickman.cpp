/*
 * Runs the frame loop shared by stick figures and lets the blue kind fall when a ball touches it.
 * Stickman looks up its components on creation; each frame it calls the movement hook, then the
 * once-a-second hook if due, then casts the ground ray, so both hooks see the grounded flag of the
 * frame before. Trigger contacts go on to TriggerEnter, where the blue figure raises the
 * animator's falling flag, which EnableCollider lowers.
 */
#include "game/people/Stickman.h"

#include "game/people/EverySecondDue.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiAction.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(Stickman)
RL_DEFINE_BEHAVIOUR(StickmanBlue)

namespace {
constexpr const char* kIsFalling = "isFalling";
constexpr float kGroundProbeLength = 0.5f;  // scene units below the figure's origin
}  // namespace

void Stickman::Describe(FieldList<Stickman>& f) {
  f.Field("speed", &Stickman::speed)
      .Field("stoppingDistance", &Stickman::stoppingDistance)
      .Field("explosionForce", &Stickman::explosionForce)
      .Field("explosionRadius", &Stickman::explosionRadius)
      .Field("groundLayer", &Stickman::groundLayer);
}

void Stickman::OnCreate() {
  animator_ = GetComponentInChildren<Animator>();
  capsuleCollider_ = GetComponent<CapsuleCollider>();
  // Emptied first, so that a repeated call does not list the bodies twice.
  rigidbodies_.clear();
  for (Rigidbody* body : Owner().GetComponentsInChildren<Rigidbody>())
    rigidbodies_.emplace_back(body);
}

// Null when no animator was found, so callers check before use.
Animator* Stickman::GetAnimator() const {
  return animator_.Get();
}

CapsuleCollider* Stickman::GetCapsuleCollider() const {
  return capsuleCollider_.Get();
}

void Stickman::Update() {
  Move();
  // checkInterval_ holds a due time, not a length: if it is 1.0 and the next frame comes at 3.4,
  // the hook runs once and is due again at 4.0.
  if (EverySecondDue(checkInterval_, GetEngine().GetTime().Elapsed())) UpdateEverySecond();
  PhysicsWorld& world = GetScene().GetSystem<PhysicsWorld>();
  // Only layers set in groundLayer count, and ground more than 0.5 units below the origin leaves
  // the figure ungrounded.
  isGrounded_ = world
                    .Raycast(GetTransform().Position(), Vec3(0.0f, -1.0f, 0.0f), kGroundProbeLength,
                             groundLayer)
                    .has_value();
}

void Stickman::OnTriggerEnter(Collider& other) {
  TriggerEnter(other);
}

void StickmanBlue::Describe(FieldList<StickmanBlue>& f) {
  f.Field("transformedToRed", &StickmanBlue::transformedToRed);
}

void StickmanBlue::RegisterActions() {
  UiActions::Register<StickmanBlue>("EnableCollider", &StickmanBlue::EnableCollider);
  UiActions::Register<StickmanBlue>("TransformToRed", &StickmanBlue::TransformToRed);
}

void StickmanBlue::TriggerEnter(Collider& other) {
  if (other.Owner().CompareTag("Ball")) BallPush();
}

void StickmanBlue::BallPush() {
  if (Animator* animator = GetAnimator()) animator->SetBool(kIsFalling, true);
  StartRoutine(StickmanWakeUp());
}

Routine StickmanBlue::StickmanWakeUp() {
  co_await WaitForSeconds{0.5f};
}

void StickmanBlue::EnableCollider() {
  if (Animator* animator = GetAnimator()) animator->SetBool(kIsFalling, false);
}

// The flag is set even if no skinned renderer is found; a repeated call ends in the same state.
void StickmanBlue::TransformToRed() {
  transformedToRed = true;
  if (auto* body = GetComponentInChildren<SkinnedMeshRenderer>()) {
    body->SetColor(Material::kMainColor,
                   Color{173.0f / 255.0f, 30.0f / 255.0f, 46.0f / 255.0f, 1.0f});
  }
}

}  // namespace rl::game
