/*
 * Shows and sounds a growing blast by reading the sphere collider of the current level's accident
 * each frame, without changing it. OnCreate builds the hidden copies. LateUpdate then finds the
 * blast, scales the copies to the sphere's world size and passes the share of growth to Sound,
 * which keeps the loop's handle. The growth itself is not stored, so a reset or a change of
 * accident is picked up by the next LateUpdate.
 */
#include "game/accidents/BlastSphereView.h"

#include <algorithm>
#include <cmath>

#include "game/accidents/AccidentColliderController.h"
#include "game/accidents/AccidentController.h"
#include "game/levels/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/physics/SphereCollider.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(BlastSphereView)

namespace {

// A sphere this little bigger than at rest has started to grow.
constexpr float kGrowing = 1e-3f;

// Calls SetActive only on a change, since LateUpdate asks every frame. A copy is null when its
// template was left empty.
void Show(SceneObject* copy, bool shown) {
  if (copy != nullptr && copy->ActiveSelf() != shown) copy->SetActive(shown);
}

}  // namespace

void BlastSphereView::Describe(FieldList<BlastSphereView>& f) {
  f.Field("dome", &BlastSphereView::dome)
      .Field("groundMark", &BlastSphereView::groundMark)
      .Field("groundHeight", &BlastSphereView::groundHeight)
      .Field("risingSound", &BlastSphereView::risingSound)
      .Field("risingGainFrom", &BlastSphereView::risingGainFrom)
      .Field("risingGainTo", &BlastSphereView::risingGainTo)
      .Field("risingPitchFrom", &BlastSphereView::risingPitchFrom)
      .Field("risingPitchTo", &BlastSphereView::risingPitchTo);
}

// Pythagoras on the centre's height: a radius of 5 with the centre 3 above the ground gives
// sqrt(25 - 9) = 4. When the sphere falls short the difference is negative, and max turns it into
// 0 before the root.
float BlastSphereView::GroundRadius(const Vec3& centre, float radius, float groundHeight) {
  const float above = centre.y - groundHeight;
  return std::sqrt(std::max(0.0f, radius * radius - above * above));
}

void BlastSphereView::OnCreate() {
  // Made once and kept hidden: a blast going off is a frame of play that should build nothing.
  for (auto [source, copy] : {std::pair{&dome, &domeCopy_}, {&groundMark, &groundMarkCopy_}}) {
    if (!*source) continue;
    SceneObject& made = GetScene().Instantiate(*source->Root());
    made.SetActive(false);
    *copy = &made;
  }
}

const AccidentColliderController* BlastSphereView::CurrentBlast() {
  const LevelManager* levels = LevelManager::Instance;
  const AccidentController* accident = levels ? levels->CurrentAccidentController() : nullptr;
  return accident != nullptr ? accident->accidentColliderController.Get() : nullptr;
}

void BlastSphereView::LateUpdate() {
  const AccidentColliderController* blast = CurrentBlast();
  const SphereCollider* sphere = blast != nullptr ? blast->sphereCollider.Get() : nullptr;
  const bool growing = sphere != nullptr && sphere->IsActiveAndEnabled() &&
                       sphere->Radius() > blast->defaultRadius + kGrowing;
  Show(domeCopy_.Get(), growing);
  Show(groundMarkCopy_.Get(), growing);
  if (!growing) {
    Sound(-1.0f, Vec3(0.0f));
    return;
  }

  const Transform& t = sphere->GetTransform();
  const Vec3 scale = glm::abs(t.LossyScale());
  // The largest axis of the world scale counts, so a radius of 2 under a scale of (1, 3, 1)
  // becomes 6.
  const float radius = sphere->Radius() * std::max({scale.x, scale.y, scale.z});
  const Vec3 centre = t.TransformPoint(sphere->Center());
  const float span = blast->maxRadius - blast->defaultRadius;
  // With defaultRadius 1 and maxRadius 5, a sphere at radius 3 gives (3 - 1) / 4 = 0.5. A span too
  // small to divide by counts as full grown.
  const float grown = span > kGrowing ? (sphere->Radius() - blast->defaultRadius) / span : 1.0f;
  // Full grown, the blast reaches no further: the warning has said what it had to.
  Sound(grown < 1.0f - kGrowing ? grown : -1.0f, centre);
  if (SceneObject* d = domeCopy_.Get()) {
    d->GetTransform().SetPosition(centre);
    d->GetTransform().SetLocalScale(Vec3(radius));
  }
  if (SceneObject* g = groundMarkCopy_.Get()) {
    // The floor keeps the mark's scale above zero while the sphere does not yet reach the ground.
    const float onGround = std::max(GroundRadius(centre, radius, groundHeight), kGrowing);
    g->GetTransform().SetPosition(Vec3(centre.x, groundHeight, centre.z));
    g->GetTransform().SetLocalScale(Vec3(onGround, 1.0f, onGround));
  }
}

void BlastSphereView::OnDisable() {
  // LateUpdate does not run while disabled, so the loop has to be stopped here.
  Sound(-1.0f, Vec3(0.0f));
}

void BlastSphereView::Sound(float grown, const Vec3& centre) {
  AudioSystem* audio = GetEngine().FindSystem<AudioSystem>();
  if (grown < 0.0f) {
    if (risingLoop_ && audio != nullptr) audio->Stop(risingLoop_);
    risingLoop_ = {};
    return;
  }
  // With the default range, a blast half grown gets a gain of 0.2 + 0.8 * 0.5 = 0.6 and, on the
  // next line, a pitch of 0.7 + 1.1 * 0.5 = 1.25.
  const float gain = risingGainFrom + (risingGainTo - risingGainFrom) * grown;
  const float pitch = risingPitchFrom + (risingPitchTo - risingPitchFrom) * grown;
  if (!risingLoop_) {
    if (risingSound.Empty() || audio == nullptr) return;
    PlaySettings settings;
    settings.position = centre;
    // The warning keeps its rise in slow motion, when the player is deciding.
    settings.followsTimeScale = false;
    settings.gain = gain;
    settings.pitch = pitch;
    risingLoop_ = audio->Play(risingSound.name, settings);
    return;
  }
  audio->SetLevel(risingLoop_, gain, pitch);
}

}  // namespace rl::game
