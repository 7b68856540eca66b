#include "game/hero/PlayerController.h"

#include <algorithm>

#include "game/flow/GameController.h"
#include "game/flow/UIManager.h"
#include "game/input/FloatingJoystick.h"
#include "game/levels/CameraController.h"
#include "game/levels/LevelManager.h"
#include "game/path/CurvePathController.h"
#include "game/people/Ally.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(PlayerController)

namespace {

constexpr const char* kIsRunning = "IsRunning";
// Share of the path's length ahead of the hero that he looks at while running.
constexpr float kLookAhead = 0.01f;

CurvePathController* CurrentPath() {
  return LevelManager::Instance != nullptr ? LevelManager::Instance->CurrentCurvePathController()
                                           : nullptr;
}

}  // namespace

void PlayerController::Describe(FieldList<PlayerController>& f) {
  f.Field("trail", &PlayerController::trail)
      .Field("pathDuration", &PlayerController::pathDuration)
      .Unit(FieldUnit::Seconds)
      .Above(0)
      .Field("footstepSound", &PlayerController::footstepSound)
      .Field("footstepInterval", &PlayerController::footstepInterval)
      .Unit(FieldUnit::Seconds)
      .Field("pickUpSound", &PlayerController::pickUpSound)
      .Field("savedSound", &PlayerController::savedSound);
}

void PlayerController::OnCreate() {
  Instance = this;
  animator = GetComponent<Animator>();
  dragSubscription_ = FloatingJoystick::IsDragging.Subscribe(
      [this](bool dragging) { DragDetector_OnDrag(dragging); });
}

void PlayerController::OnFirstFrame() {
  CurvePathController* path = CurrentPath();
  if (path != nullptr && path->Point1() != nullptr) {
    GetTransform().SetPosition(path->Point1()->GetTransform().Position());
  }
}

void PlayerController::OnDestroy() {
  FloatingJoystick::IsDragging.Unsubscribe(dragSubscription_);
  dragSubscription_ = 0;
  currentMovement.Kill();
  if (Instance == this) Instance = nullptr;
}

void PlayerController::SetRunningParameter(bool value) {
  if (Animator* a = animator.Get()) a->SetBool(kIsRunning, value);
}

void PlayerController::DragDetector_OnDrag(bool isDragging) {
  const GameController* game = GameController::Instance;
  if (game == nullptr || !game->IsLevelStarted() || game->IsLevelCompleted() ||
      game->IsLevelPaused() || isRunning) {
    return;
  }
  if (UIManager::Instance != nullptr) UIManager::Instance->HideSwipeHelpPanel();
  if (isDragging) return;

  CurvePathController* path = CurrentPath();
  if (path == nullptr || path->Point1() == nullptr || path->Point3() == nullptr) return;
  // A copy: the line is re-sampled every frame, and the run keeps the shape of this moment.
  std::vector<Vec3> points = path->GetPointListSnapshot();
  if (points.empty()) return;

  const Vec3 here = GetTransform().Position();
  const float d1 = glm::distance(here, path->Point1()->GetTransform().Position());
  const float d3 = glm::distance(here, path->Point3()->GetTransform().Position());
  if (d3 < d1) {
    currentPlayerPosition = PlayerPosition::Point1;
    std::reverse(points.begin(), points.end());
  } else {
    currentPlayerPosition = PlayerPosition::Point3;
  }
  StartHelpOperation(std::move(points));
}

void PlayerController::StartHelpOperation(std::vector<Vec3> path) {
  if (CurvePathController* line = CurrentPath()) {
    line->DeactivateLine();
    line->ResetPoint2Position();
  }
  isRunning = true;
  ++runsStarted_;
  untilFootstep_ = 0.0f;
  footsteps_ = 0;
  SetRunningParameter(true);
  // Real time: the hero runs at full speed while the accident plays in slow motion.
  currentMovement = Tween::Path(Owner(), std::move(path), pathDuration)
                        .SetEase(Ease::Linear)
                        .SetUpdate(true)
                        .SetLookAt(kLookAhead)
                        .OnComplete([this] { FinishHelpOperation(); });
}

void PlayerController::FinishHelpOperation() {
  isRunning = false;
  SetRunningParameter(false);
  CurvePathController* path = CurrentPath();
  if (LevelManager::Instance != nullptr) {
    if (CameraController* cameras = LevelManager::Instance->CurrentCameraController()) {
      cameras->SwitchToCameraView(currentPlayerPosition == PlayerPosition::Point3
                                      ? CameraView::Point3
                                      : CameraView::Point1);
    }
  }
  if (path != nullptr) path->ChangeDirectionVector(currentPlayerPosition);

  const Vec3 here = GetTransform().Position();
  // The list is swapped out first: setting a person down can reach back into the hero.
  std::vector<Ref<SceneObject>> held;
  held.swap(currentHeldEnemies);
  if (!held.empty()) PlayHere(savedSound);
  for (const Ref<SceneObject>& ref : held) {
    SceneObject* person = ref.Get();
    if (person == nullptr || person->IsDestroyPending()) continue;
    auto* ally = person->GetComponent<AllyController>();
    // The accident hit this one on the way: it let go of the hero then and is nobody's to save.
    if (ally != nullptr && ally->WasHit()) continue;
    if (ally != nullptr) {
      ally->SetSaved(true);
      ally->MoveALittleBit(here);
    }
    person->SetParent(allyParent.Get(), true);
  }
  LookAtLineDirection();
}

void PlayerController::StopMovement() {
  currentMovement.Kill();
  FinishHelpOperation();
}

void PlayerController::LookAtLineDirection() {
  CurvePathController* path = CurrentPath();
  if (path == nullptr) return;
  SceneObject* target =
      currentPlayerPosition == PlayerPosition::Point3 ? path->Point1() : path->Point3();
  if (target == nullptr) return;
  // LookAt leaves the rotation alone when the target is where the hero stands.
  GetTransform().LookAt(target->GetTransform().Position(), Vec3(0.0f, 1.0f, 0.0f));
}

void PlayerController::OnTriggerEnter(Collider& other) {
  SceneObject& object = other.Owner();
  if (object.CompareTag("Enemy")) {
    auto* ally = object.GetComponent<AllyController>();
    // A person already held is not grabbed twice (its volume can leave and enter again); one
    // the accident has hit is not carried at all.
    if (ally == nullptr || ally->Saved() || ally->WasHit()) return;
    for (const Ref<SceneObject>& held : currentHeldEnemies) {
      if (held.Get() == &object) return;
    }
    SaveEnemy(object);
  } else if (object.CompareTag("AccidentObject")) {
    const GameController* game = GameController::Instance;
    if (game != nullptr && game->IsLevelCompleted()) return;
    GameController::OnGameEvent.Raise(GameEvent::PlayerDie);
    currentMovement.Kill();
    FinishHelpOperation();
  }
}

void PlayerController::SaveEnemy(SceneObject& person) {
  PlayHere(pickUpSound);
  allyParent = person.Parent();
  person.SetParent(&Owner(), true);
  currentHeldEnemies.emplace_back(&person);
}

void PlayerController::Update() {
  if (!isRunning) return;
  untilFootstep_ -= GetEngine().GetTime().UnscaledDeltaTime();
  if (untilFootstep_ > 0.0f) return;
  untilFootstep_ += footstepInterval > 0.05f ? footstepInterval : 0.05f;
  // Left and right feet a little apart in pitch, so a run does not sound like a clock.
  PlayHere(footstepSound, (footsteps_++ % 2) == 0 ? 1.0f : 0.9f);
}

void PlayerController::PlayHere(const SoundName& sound, float pitch) {
  PlaySettings settings;
  settings.follow = &Owner();
  settings.pitch = pitch;
  // He runs in real time, and so do his sounds.
  settings.followsTimeScale = false;
  PlaySound(GetEngine(), sound.name, settings);
}

void PlayerController::ResetToDefault() {
  TrailRenderer* trailRenderer = trail.Get();
  if (trailRenderer != nullptr) trailRenderer->SetEnabled(false);
  CurvePathController* path = CurrentPath();
  if (path != nullptr && path->Point1() != nullptr) {
    GetTransform().SetPosition(path->Point1()->GetTransform().Position());
  }
  SetRunningParameter(false);
  isRunning = false;
  runsStarted_ = 0;
  if (path != nullptr) path->ChangeDirectionVector(PlayerPosition::Point1);
  LookAtLineDirection();
  if (trailRenderer != nullptr) trailRenderer->SetEnabled(true);
  // Dust still in the air hangs where he ran, not where he now stands.
  for (ParticleSystem* particles : Owner().GetComponentsInChildren<ParticleSystem>(true)) {
    particles->Stop(false);
    particles->Clear(false);
  }
  currentMovement.Kill();
  currentHeldEnemies.clear();
}

}  // namespace rl::game
