#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Math.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"

namespace rl {

class Behaviour;
class Engine;
struct Template;

/// A live scene: the objects in it, their behaviours in the order they entered, the scene's
/// systems and its routines. The engine drives it through the stages of the frame.
class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  Engine& GetEngine() const { return engine_; }

  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  /// Copies `source` (a template's object or a live one) under `parent`, or at the top level.
  /// Creation callbacks of the copy run before this returns.
  SceneObject& Instantiate(const SceneObject& source, SceneObject* parent = nullptr);
  SceneObject& Instantiate(const SceneObject& source, const Vec3& position, const Quat& rotation,
                           SceneObject* parent = nullptr);
  /// Copies every top-level object of a template (a whole scene file) into this scene.
  void InstantiateAll(const Template& source);
  /// Enters a copy built outside any scene (`CloneHierarchy`, `CopyReserve`) at this world pose
  /// under `parent`, or at the top level: from here on it is as a copy `Instantiate` made.
  SceneObject& Add(std::unique_ptr<SceneObject> copy, const Vec3& position, const Quat& rotation,
                   SceneObject* parent = nullptr);
  /// Holds room in the scene's lists for top-level objects and behaviours that are still to
  /// enter (`CopyReserve`'s ready copies), or gives it back with negative counts, so that their
  /// entry never grows a list.
  void HoldRoom(std::ptrdiff_t roots, std::ptrdiff_t behaviours);

  /// The object and its descendants get no more callbacks and leave the scene at the end of the
  /// frame; until then the object still exists.
  void Destroy(SceneObject& object);
  void Destroy(Behaviour& behaviour);

  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
  /// A top-level object by name, then a path below it: "Canvas/Panel/Button".
  SceneObject* Find(std::string_view path) const;
  /// The first active object with this tag, in hierarchy order.
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  /// The first behaviour of this type on an active object, in hierarchy order.
  Behaviour* FindObjectOfType(const TypeInfo& type) const;
  template <class T>
  T* FindObjectOfType() const {
    return static_cast<T*>(FindObjectOfType(T::StaticType()));
  }

  RoutineScheduler& Routines() { return routines_; }
  template <class T, class... Args>
  T& GetSystem(Args&&... args) {
    return systems_.Get<T>(std::forward<Args>(args)...);
  }
  template <class T>
  T* FindSystem() const {
    return systems_.Find<T>();
  }
  const SystemSet& Systems() const { return systems_; }

  // The frame's stages, called by the engine in its fixed order.
  void RunFirstFrames();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  void RemoveDestroyed();
  void SendApplicationPause(bool paused);

  /// Behaviours in the order they entered the scene (for tools and tests).
  const std::vector<Behaviour*>& Behaviours() const { return behaviours_; }

 private:
  friend class SceneObject;
  class Snapshot;

  void Adopt(SceneObject& object);
  void OnActivationChanged(SceneObject& object);
  void OnBehaviourAdded(Behaviour& behaviour);
  void Activate(SceneObject& root);
  void Deactivate(SceneObject& root);
  void Wake(Behaviour& b);
  bool EnsureStarted(Behaviour& b);
  template <class F>
  void ForEachLive(F&& f);
  void RemoveNow(SceneObject& object);
  void DestroyEverything();
  void KeepHeldRoom();

  Engine& engine_;
  std::string name_;
  SystemSet systems_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<Behaviour*> behaviours_;
  std::vector<Ref<SceneObject>> pendingObjects_;
  std::vector<Ref<Behaviour>> pendingBehaviours_;
  // Work lists of the frame's walks and removals, kept with their room so that a running game
  // does not allocate for them.
  std::vector<std::unique_ptr<std::vector<Ref<SceneObject>>>> snapshots_;
  std::size_t snapshotDepth_ = 0;
  std::vector<Ref<SceneObject>> removingObjects_;
  std::vector<Ref<Behaviour>> removingBehaviours_;
  std::size_t heldRoots_ = 0;
  std::size_t heldBehaviours_ = 0;
};

}  // namespace rl
