#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"

namespace rl {

class Behaviour;
class Scene;
struct Template;

/// An entity of a scene or of a stored template: a name, a tag, a layer, an active flag, a
/// transform, the behaviours attached to it and the children it owns.
class SceneObject final : public Object {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// A layer from 0 to 31; physics queries filter by layer masks.
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  /// Active only when this object and every ancestor are active.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  SceneObject* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
  /// A descendant by a path of names, "Child/Grandchild"; the first match at each step.
  SceneObject* FindChild(std::string_view path) const;
  /// Moves this object under `parent` (null: the scene's top level), keeping the world pose or
  /// the local values.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  bool IsAncestorOf(const SceneObject& other) const;

  /// The template this object is a copy of the top object of, as a file included it
  /// ({"template": ...}), kept so the file can be written back with the include; copies keep it.
  const std::shared_ptr<const Template>& IncludedFrom() const { return includedFrom_; }
  void SetIncludedFrom(std::shared_ptr<const Template> source) {
    includedFrom_ = std::move(source);
  }

  /// The scene this object lives in, or null for an object of a stored template.
  Scene* GetScene() const { return scene_; }
  /// Destroy was called; the object leaves the scene at the end of the frame.
  bool IsDestroyPending() const { return destroyPending_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    return static_cast<T&>(AddBehaviour(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Behaviour& AddBehaviour(std::unique_ptr<Behaviour> behaviour);
  const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }

  /// The first behaviour of `type` (or of a type derived from it) on this object.
  Behaviour* GetComponent(const TypeInfo& type) const;
  std::vector<Behaviour*> GetComponents(const TypeInfo& type) const;
  /// Depth-first over this object and its descendants, this object first.
  Behaviour* GetComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
  std::vector<Behaviour*> GetComponentsInChildren(const TypeInfo& type,
                                                  bool includeInactive = false) const;
  /// This object first, then its ancestors, nearest first.
  Behaviour* GetComponentInParent(const TypeInfo& type) const;

  template <class T>
  T* GetComponent() const {
    return static_cast<T*>(GetComponent(T::StaticType()));
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    return Cast<T>(GetComponents(T::StaticType()));
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return static_cast<T*>(GetComponentInChildren(T::StaticType(), includeInactive));
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    return Cast<T>(GetComponentsInChildren(T::StaticType(), includeInactive));
  }
  template <class T>
  T* GetComponentInParent() const {
    return static_cast<T*>(GetComponentInParent(T::StaticType()));
  }

  /// Adds a child that this object owns (used while building hierarchies outside a scene).
  SceneObject& AddChild(std::unique_ptr<SceneObject> child);

 private:
  friend class Scene;

  template <class T>
  static std::vector<T*> Cast(const std::vector<Behaviour*>& all) {
    std::vector<T*> out;
    out.reserve(all.size());
    for (Behaviour* b : all) out.push_back(static_cast<T*>(b));
    return out;
  }
  void CollectInChildren(const TypeInfo& type, bool includeInactive,
                         std::vector<Behaviour*>& out) const;
  /// Takes the object out of its parent's list, or the scene's. Its active flag is left alone:
  /// the caller either places it again, which settles the flag once, or destroys it.
  std::unique_ptr<SceneObject> Detach();
  /// Takes the active flag in the hierarchy afresh from the parent, and down the subtree.
  void RefreshActiveInHierarchy();

  std::string name_;
  std::string tag_;
  int layer_ = 0;
  bool activeSelf_ = true;
  /// Kept up to date by every change of an active flag or a parent: a behaviour asks for it
  /// before each of its callbacks.
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  Transform transform_{*this};
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  std::shared_ptr<const Template> includedFrom_;
};

/// A deep copy of `source` and its descendants outside any scene. Every source object and
/// behaviour is entered in `map`, and references inside the copy are re-pointed to the copy.
std::unique_ptr<SceneObject> CloneHierarchy(const SceneObject& source, CopyMap& map);
/// The same for several hierarchies at once, whose references may point into one another.
std::vector<std::unique_ptr<SceneObject>> CloneHierarchies(
    const std::vector<const SceneObject*>& sources, CopyMap& map);

}  // namespace rl
