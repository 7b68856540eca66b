#include "game/accidents/BlastSphereView.h"

#include <algorithm>
#include <cmath>

#include "game/accidents/AccidentColliderController.h"
#include "game/accidents/AccidentController.h"
#include "game/levels/LevelManager.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/physics/SphereCollider.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(BlastSphereView)

namespace {

// A sphere this little bigger than at rest has started to grow.
constexpr float kGrowing = 1e-3f;

void Show(SceneObject* copy, bool shown) {
  if (copy != nullptr && copy->ActiveSelf() != shown) copy->SetActive(shown);
}

}  // namespace

void BlastSphereView::Describe(FieldList<BlastSphereView>& f) {
  f.Field("dome", &BlastSphereView::dome)
      .Field("groundMark", &BlastSphereView::groundMark)
      .Field("groundHeight", &BlastSphereView::groundHeight);
}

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
  if (!growing) return;

  const Transform& t = sphere->GetTransform();
  const Vec3 scale = glm::abs(t.LossyScale());
  const float radius = sphere->Radius() * std::max({scale.x, scale.y, scale.z});
  const Vec3 centre = t.TransformPoint(sphere->Center());
  if (SceneObject* d = domeCopy_.Get()) {
    d->GetTransform().SetPosition(centre);
    d->GetTransform().SetLocalScale(Vec3(radius));
  }
  if (SceneObject* g = groundMarkCopy_.Get()) {
    const float onGround = std::max(GroundRadius(centre, radius, groundHeight), kGrowing);
    g->GetTransform().SetPosition(Vec3(centre.x, groundHeight, centre.z));
    g->GetTransform().SetLocalScale(Vec3(onGround, 1.0f, onGround));
  }
}

}  // namespace rl::game
