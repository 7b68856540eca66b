/*
 * Gives a behaviour its way to the transform, scene and engine through its owner, and controls its
 * enabled state and routines. The accessors need an owner, and for scene and engine an object in a
 * scene; the state checks and routine calls test for that themselves.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Scene.h"

namespace rl {

const TypeInfo& Behaviour::StaticType() {
  static const TypeInfo info("Behaviour", nullptr, nullptr, nullptr);
  return info;
}

Behaviour::~Behaviour() = default;

Transform& Behaviour::GetTransform() const {
  return owner_->GetTransform();
}

Scene& Behaviour::GetScene() const {
  return *owner_->GetScene();
}

Engine& Behaviour::GetEngine() const {
  return owner_->GetScene()->GetEngine();
}

bool Behaviour::IsInScene() const {
  return owner_ != nullptr && owner_->GetScene() != nullptr;
}

bool Behaviour::IsActiveAndEnabled() const {
  return enabled_ && !destroyPending_ && owner_ != nullptr && owner_->GetScene() != nullptr &&
         owner_->ActiveInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already stored, but no callback runs here while the object is inactive, outside a
  // scene or awaiting removal.
  if (!IsInScene() || !owner_->ActiveInHierarchy() || destroyPending_) return;
  if (enabled && !live_) {
    // Set before the callback, so that an OnEnable which disables its own behaviour still gets the
    // matching OnDisable.
    live_ = true;
    OnEnable();
  } else if (!enabled && live_) {
    live_ = false;
    OnDisable();
  }
}

RoutineId Behaviour::StartRoutine(Routine routine) {
  if (!IsActiveAndEnabled()) return 0;  // as nothing else runs on an inactive behaviour
  return GetScene().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) {
  if (IsInScene()) GetScene().Routines().Stop(id);
}

void Behaviour::StopAllRoutines() {
  if (IsInScene()) GetScene().Routines().StopAll(*this);
}

}  // namespace rl
