/*
 * Drives an accident through its stages in a checked order and undoes them on reset. RunStage
 * records the stage and calls the matching virtual method; here the start, near and finished
 * stages are empty, and variants build them from the static move, rotation and effect helpers. The
 * sequences and effect copies are members shared with those variants, so that ResetPositions can
 * stop and remove whatever a variant stored there. InitObjects must have recorded the start pose
 * before a reset can restore it.
 */
#include "game/accidents/AccidentController.h"

#include "game/accidents/AccidentColliderController.h"
#include "game/accidents/AccidentTrigger.h"
#include "game/flow/TimeControl.h"
#include "game/levels/CameraController.h"
#include "game/levels/LevelManager.h"
#include "game/path/CurvePathController.h"
#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(AccidentController)

void AccidentController::Describe(FieldList<AccidentController>& f) {
  f.Field("slowModeTimeScale", &AccidentController::slowModeTimeScale)
      .Unit(FieldUnit::Ratio)
      .Field("accidentObject", &AccidentController::accidentObject)
      .Required()
      .Field("moveFrom", &AccidentController::moveFrom)
      .Required()
      .Field("moveTo", &AccidentController::moveTo)
      .Field("moveToMore", &AccidentController::moveToMore)
      .Field("effect", &AccidentController::effect)
      .Field("startSound", &AccidentController::startSound)
      .Field("movingSound", &AccidentController::movingSound);
}

void AccidentController::OnCreate() {
  curvePathController = GetComponentInChildren<CurvePathController>();
  accidentColliderController = GetComponentInChildren<AccidentColliderController>();
  InitObjects();
  mainEffectCopy_.Fill(GetScene(), effect);
}

// No sequence is killed here: those made by StageMove and FinalMove are linked to their owner.
// Effect copies have no such link and are destroyed by hand.
void AccidentController::OnDestroy() {
  StopMovingSound();
  DestroyCopy(GetScene(), effectStage1Instance);
  DestroyCopy(GetScene(), mainEffectInstance);
}

// The new stage is stored before the switch, and the checks use the old one. Reset, Start,
// Finished passes, because stage 2 may be skipped; Start, Near, Near stops at the second Near.
// Reset is accepted after any stage.
void AccidentController::RunStage(Stage stage) {
  const Stage before = driven_;
  driven_ = stage;
  switch (stage) {
    case Stage::Reset:
      ResetPositions();
      return;
    case Stage::Start:
      RL_ASSERT(before == Stage::Reset, "an accident is started again without a reset between");
      StartAccident();
      return;
    case Stage::Near:
      RL_ASSERT(before == Stage::Start,
                "an accident's stage 2 comes before its start, after its final move or twice");
      AccidentNear();
      return;
    case Stage::Finished:
      RL_ASSERT(before == Stage::Start || before == Stage::Near,
                "an accident's final move comes before its start or twice");
      AccidentFinished();
      return;
  }
}

void AccidentController::InitObjects() {
  SceneObject* object = accidentObject.Get();
  SceneObject* from = moveFrom.Get();
  if (object == nullptr || from == nullptr) {
    // Level data without them cannot be played; say which field is missing.
    GetEngine().GetLog().Write(PathOf(Owner()) + ": " + GetType().Name() + ": field \"" +
                               (object == nullptr ? "accidentObject" : "moveFrom") +
                               "\" is empty; the accident cannot be placed");
    // Only a missing object ends the set-up. With just the marker missing, the code goes on and
    // records the pose the level gave the object. If both are missing, the message names
    // accidentObject alone.
    if (object == nullptr) return;
  }
  // Unplaced, the object starts where the level put it, and a reset puts it back there.
  if (from != nullptr) PlaceOnMarker(*object, *from);
  accidentObjectStartPos = object->GetTransform().Position();
  accidentObjectStartRotation = object->GetTransform().Rotation();
}

void AccidentController::ResetPositions() {
  // Set here as well as in RunStage, so that a reset called directly also allows the next start.
  driven_ = Stage::Reset;
  started = false;
  StopMovingSound();
  // The sequences stop before the pose is restored further down; one still running would move the
  // object away from its start again.
  sequence1.Kill();
  sequence2.Kill();
  sequence3.Kill();
  DestroyCopy(GetScene(), effectStage1Instance);
  DestroyCopy(GetScene(), mainEffectInstance);
  // Stage 2 may have taken the copy built earlier, so the reserve is filled again now, ahead of
  // the next crash.
  mainEffectCopy_.Fill(GetScene(), effect);
  ResetSharedState();
  if (SceneObject* object = accidentObject.Get()) {
    object->GetTransform().SetPositionAndRotation(accidentObjectStartPos,
                                                  accidentObjectStartRotation);
  }
}

void AccidentController::PlayStartSounds() {
  PlaySettings settings;
  // A followed sound starts where the object is.
  settings.follow = accidentObject;
  PlaySound(GetEngine(), startSound.name, settings);
  // An engine without an audio system, or an empty sound name, leaves the moving loop unstarted;
  // the start sound above does not depend on this test.
  if (AudioSystem* audio = GetEngine().FindSystem<AudioSystem>();
      audio != nullptr && !movingSound.Empty()) {
    audio->Crossfade(movingLoop_, movingSound.name, settings);
  }
}

void AccidentController::StopMovingSound() {
  StopSound(GetEngine(), movingLoop_);
}

void AccidentController::ResetSharedState() {
  SetTimescale(1.0f);
  SwitchCamera(CameraView::Main);
  if (CurvePathController* path = curvePathController.Get()) {
    path->DeactivateLine();
    path->ResetPoint2Position();
  }
}

void AccidentController::MarkTriggerFired() {
  if (LevelManager::Instance == nullptr) return;
  if (AccidentTrigger* trigger = LevelManager::Instance->CurrentAccidentTrigger()) {
    trigger->started = true;
  }
}

// The marker's y is ignored. With the object at y 2, a height of 3 and a marker at (10, 50, -4),
// the move ends at (10, 5, -4). The height is added to the object's present y, so the heights of
// successive stages add up.
Sequence AccidentController::StageMove(SceneObject& owner, SceneObject& object,
                                       const SceneObject& marker, float height, float seconds,
                                       std::optional<Ease> ease) {
  const Vec3 here = object.GetTransform().Position();
  const Vec3 m = marker.GetTransform().Position();
  Sequence sequence = Sequence::Create(*object.GetScene());
  Tween move = Tween::Move(object, Vec3(m.x, here.y + height, m.z), seconds);
  if (ease) move.SetEase(*ease);
  sequence.Append(move);
  sequence.SetLink(owner);
  return sequence;
}

bool AccidentController::IsZeroRotation(const Vec3& degrees) {
  constexpr float kEpsilon = 0.00001f;
  // Both sides are squared, which saves a square root. A vector of (0.000001, 0, 0) gives 1e-12,
  // below the limit of 1e-10, and counts as no rotation.
  return glm::dot(degrees, degrees) < kEpsilon * kEpsilon;
}

void AccidentController::JoinRotation(Sequence& sequence, SceneObject& object, const Vec3& degrees,
                                      float seconds) {
  if (IsZeroRotation(degrees)) return;
  // Joining runs the turn alongside the move appended before it, so this must follow StageMove.
  // The turn has its own linear ease, whatever ease the move was given.
  sequence.Join(Tween::LocalRotateBy(object, degrees, seconds).SetEase(Ease::Linear));
}

Sequence AccidentController::FinalMove(SceneObject& owner, SceneObject& object,
                                       const SceneObject& marker) {
  // Marked speed-based, but inside a sequence the value is the duration: always 1 s.
  constexpr float kFinalMoveSeconds = 1.0f;
  const Vec3 here = object.GetTransform().Position();
  const Vec3 m = marker.GetTransform().Position();
  Sequence sequence = Sequence::Create(*object.GetScene());
  sequence.Append(
      Tween::Move(object, Vec3(m.x, here.y, m.z), kFinalMoveSeconds).SetSpeedBased(true));
  sequence.SetLink(owner);
  return sequence;
}

void AccidentController::SpawnEffect(Scene& scene, const TemplateRef& effect, const SceneObject& at,
                                     Ref<SceneObject>& into) {
  if (!effect) return;
  // Quat takes w first, so these values are the identity rotation; the rotation of the object at
  // the spawn point is not passed on.
  into = &scene.Instantiate(*effect.Root(), at.GetTransform().Position(),
                            Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void AccidentController::SpawnMainEffect(const SceneObject& at) {
  SpawnReadyCopy(mainEffectCopy_, GetScene(), effect, at, mainEffectInstance);
}

void AccidentController::SpawnReadyCopy(CopyReserve& reserve, Scene& scene,
                                        const TemplateRef& effect, const SceneObject& at,
                                        Ref<SceneObject>& into) {
  into = reserve.Instantiate(scene, effect, at.GetTransform().Position(),
                             Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// An object already waiting for destruction is not destroyed a second time. The reference is
// cleared in every case, so calling this again, or with an empty reference, does nothing.
void AccidentController::DestroyCopy(Scene& scene, Ref<SceneObject>& copy) {
  if (SceneObject* object = copy.Get(); object != nullptr && !object->IsDestroyPending()) {
    scene.Destroy(*object);
  }
  copy = nullptr;
}

void AccidentController::ToggleObjects(const std::vector<Ref<SceneObject>>& objects, bool active) {
  for (const Ref<SceneObject>& ref : objects) {
    if (SceneObject* object = ref.Get()) object->SetActive(active);
  }
}

// Does nothing when there is no level manager or the current level has no camera controller, so a
// reset can call it at any time.
void AccidentController::SwitchCamera(CameraView view) {
  if (LevelManager::Instance == nullptr) return;
  if (CameraController* cameras = LevelManager::Instance->CurrentCameraController()) {
    cameras->SwitchToCameraView(view);
  }
}

void AccidentController::SetTimescale(float timeScale) const {
  if (TimeControl::Instance != nullptr) {
    TimeControl::Instance->SetTimescale(timeScale);
  } else {
    // Without a TimeControl instance the scale is applied straight to this engine's clock, so slow
    // motion and its undoing still work in a scene that lacks one.
    TimeControl::ApplyTimescale(GetEngine().GetTime(), timeScale);
  }
}

// Walks up the parents and puts each name in front: "Ball" becomes "Accident/Ball", then
// "Level/Accident/Ball". An object without a parent yields its bare name.
std::string AccidentController::PathOf(const SceneObject& object) {
  std::string path = object.Name();
  for (const SceneObject* o = object.Parent(); o != nullptr; o = o->Parent()) {
    path = o->Name() + "/" + path;
  }
  return path;
}

void AccidentController::PlaceOnMarker(SceneObject& object, const SceneObject& marker) {
  Transform& t = object.GetTransform();
  const Vec3 m = marker.GetTransform().Position();
  t.SetPosition(Vec3(m.x, t.Position().y, m.z));
}

}  // namespace rl::game
