#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeInfo.h"

namespace rl {

class Collider;
struct Collision;
class Engine;
class Scene;
class SceneObject;
class Transform;

/// A piece of behaviour attached to a scene object. The scene calls the callbacks at fixed moments
/// of the frame (docs/architecture.md); behaviours of inactive objects, disabled behaviours and
/// behaviours waiting for removal get none, apart from OnDisable and OnDestroy.
class Behaviour : public Object {
 public:
  using BaseType = Behaviour;
  static const TypeInfo& StaticType();
  virtual const TypeInfo& GetType() const { return StaticType(); }

  Behaviour() = default;
  ~Behaviour() override;

  SceneObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  /// The scene this behaviour lives in; only valid for behaviours of objects in a scene.
  Scene& GetScene() const;
  Engine& GetEngine() const;
  bool IsInScene() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, on an object active in its hierarchy, and not waiting for removal.
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  /// Runs the routine at once up to its first wait; it ends with this behaviour, or when the
  /// behaviour's object is deactivated.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Callbacks. Creation runs once, when the object is first active in a scene (at once for an
  // object created or copied active); first frame runs once, just before the first update.
  virtual void OnCreate() {}
  /// Once a copy of a template has all its fields, before it enters any scene: memory that the
  /// fields size is best taken here, so that a copy built ahead (`CopyReserve`) enters play
  /// without allocating.
  virtual void OnCopied() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnFirstFrame() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  /// True when the application goes to the background, false when it comes back.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Scene;

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;  ///< OnEnable has run without a matching OnDisable.
  bool destroyPending_ = false;
  bool leaving_ = false;  ///< its object is being removed: the scene drops it from its list
};

}  // namespace rl

#include "platform/core/SceneObject.h"

namespace rl {

template <class T>
T* Behaviour::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Behaviour::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Behaviour::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}

}  // namespace rl
