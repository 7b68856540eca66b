#include "game/people/Ally.h"

#include "game/flow/GameController.h"
#include "game/people/RagdollSwitch.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(AllyController)
RL_DEFINE_BEHAVIOUR(RagdollPartScript)
RL_DEFINE_BEHAVIOUR(RagdollScript)

namespace {

constexpr const char* kIsDance = "IsDance";
// Game seconds after a reset before the ally is put back, and before its pose is set once more
// (by then the ragdoll switch has let go of the bones).
constexpr float kResetDelay = 0.1f;
constexpr float kResetRepeatDelay = 0.05f;
// Real seconds of the step away from the hero after a run.
constexpr float kStepAwayDuration = 0.3f;

}  // namespace

void AllyController::Describe(FieldList<AllyController>& f) {
  f.Field("savedColor", &AllyController::savedColor)
      .Field("explosionForce", &AllyController::explosionForce)
      .Field("explosionRadius", &AllyController::explosionRadius)
      .Field("thrownSound", &AllyController::thrownSound);
}

void AllyController::OnCreate() {
  startPos = GetTransform().LocalPosition();
  startRotation = GetTransform().LocalRotation();
  startParent = Owner().Parent();
  animator = GetComponent<Animator>();
  ragdollHelper = GetComponent<RagdollHelper>();
  rigidbodies.clear();
  for (Rigidbody* body : Owner().GetComponentsInChildren<Rigidbody>()) {
    body->SetKinematic(true);
    rigidbodies.emplace_back(body);
  }
  MeshRenderer* body = Owner().GetComponentInChildren<SkinnedMeshRenderer>();
  if (body == nullptr) body = Owner().GetComponentInChildren<MeshRenderer>();
  body_ = body;
  if (body != nullptr) defaultColor = body->GetMainColor();
  ResetAnimation();
}

MeshRenderer* AllyController::Body() const {
  return body_.Get();
}

void AllyController::SetSaved(bool value) {
  if (value && hit_) return;
  if (value) {
    if (MeshRenderer* body = Body()) body->SetMainColor(savedColor);
  }
  saved_ = value;
}

void AllyController::PlayVictoryAnimation() {
  if (Animator* a = animator.Get()) a->SetBool(kIsDance, true);
}

void AllyController::ResetAnimation() {
  if (Animator* a = animator.Get()) a->SetBool(kIsDance, false);
}

void AllyController::ResetPosition() {
  GetTransform().SetLocalPosition(startPos);
  GetTransform().SetLocalRotation(startRotation);
}

void AllyController::ResetToDefault() {
  if (RagdollHelper* ragdoll = ragdollHelper.Get()) {
    ragdoll->SetRagdolled(false);
  } else {
    // A body without a ragdoll switch is thrown whole (see ActivateRagdoll); it stands still
    // again from now on.
    if (auto* root = GetComponent<Rigidbody>()) root->SetKinematic(true);
  }
  saved_ = false;
  hit_ = false;
  Sequence::Create(GetScene())
      .AppendInterval(kResetDelay)
      .AppendCallback([this] {
        if (MeshRenderer* body = Body()) body->SetMainColor(defaultColor);
        ResetAnimation();
        ResetPosition();
      })
      .AppendInterval(kResetRepeatDelay)
      .AppendCallback([this] { ResetPosition(); })
      .SetLink(Owner());
}

void AllyController::ActivateRagdoll() {
  auto* root = GetComponent<Rigidbody>();
  if (RagdollHelper* ragdoll = ragdollHelper.Get()) {
    ragdoll->SetRagdolled(true);
    // The root stays where it stands while the limbs fall.
    if (root != nullptr) root->SetKinematic(true);
  } else if (root != nullptr) {
    // No limbs to let go: the whole body is what gets thrown.
    root->SetKinematic(false);
  }
}

void AllyController::AddForces(const Vec3& pos) {
  for (const Ref<Rigidbody>& ref : rigidbodies) {
    Rigidbody* body = ref.Get();
    if (body == nullptr || body->IsKinematic()) continue;
    body->AddExplosionForce(explosionForce, pos, explosionRadius, 0.0f, ForceMode::Impulse);
  }
}

void AllyController::MoveALittleBit(const Vec3& playerPos) {
  const GameController* game = GameController::Instance;
  if (game == nullptr || game->IsLevelPaused() || !game->IsLevelStarted()) return;
  const Vec3 p = GetTransform().Position();
  const Vec3 d = Unit(p - playerPos);
  const Vec3 target(p.x + d.x, p.y, p.z + d.z);
  Tween::Move(Owner(), target, kStepAwayDuration).SetUpdate(true);
}

void AllyController::OnTriggerEnter(Collider& other) {
  if (!other.Owner().CompareTag("AccidentObject")) return;
  const GameController* game = GameController::Instance;
  if (game != nullptr && game->IsLevelCompleted()) return;
  // The first hit since the reset is heard; the accident may touch the body more than once.
  if (!hit_) {
    PlaySettings settings;
    settings.position = GetTransform().Position();
    PlaySound(GetEngine(), thrownSound.name, settings);
  }
  hit_ = true;
  // Not safe after all, even if set down at the far end already (the colour stays).
  saved_ = false;
  // Hit while carried: the hero lets go at once; the person lies where it was thrown.
  if (SceneObject* home = startParent.Get(); home != nullptr && Owner().Parent() != home) {
    Owner().SetParent(home, true);
  }
  ActivateRagdoll();
  AddForces(other.Owner().GetTransform().Position());
  GameController::OnGameEvent.Raise(GameEvent::PlayerDie);
  GetEngine().GetLog().Write("PlayerDie");
}

void RagdollPartScript::Describe(FieldList<RagdollPartScript>&) {}

void RagdollPartScript::OnFirstFrame() {
  allyController = GetComponentInParent<AllyController>();
}

}  // namespace rl::game
