/*
 * Keeps the object tree of a scene or a stored template: ownership, active flags, component lookup
 * and deep copies. Each object caches whether it is active in the hierarchy. A change to its own
 * flag or its parent refreshes that cache down the subtree before the scene is told, so the scene
 * sees settled flags. An object with a null scene pointer goes through AddChild and AddBehaviour
 * without telling anyone, which is how clones are built quietly. Cloning builds the whole
 * structure first, then copies fields, and calls OnCopied last.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"

namespace rl {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Children first, then our behaviours, so nothing outlives what it hangs from.
  children_.clear();
  behaviours_.clear();
}

// Reads the parent's cached flag instead of climbing to the root, so the parent must be settled
// first; storing this object's flag before visiting the children keeps that order. A child that is
// switched off itself stays false, and the walk stops there.
void SceneObject::RefreshActiveInHierarchy() {
  const bool active = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  // The subtree already agrees with an unchanged flag.
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  for (const auto& child : children_) child->RefreshActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool wasActive = activeInHierarchy_;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  // Under an inactive parent, SetActive(true) is remembered in activeSelf_ but changes nothing in
  // the hierarchy, so the scene is not told.
  if (scene_ != nullptr && wasActive != activeInHierarchy_) scene_->OnActivationChanged(*this);
}

// Takes the first child with a matching name at each step and never backtracks: with two children
// "A", "A/B" looks for "B" only in the first. An empty path gives this object, and "A/" gives the
// same as "A".
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const SceneObject* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->name_ == name) {
        next = child.get();
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
  }
  return const_cast<SceneObject*>(current);
}

bool SceneObject::IsAncestorOf(const SceneObject& other) const {
  for (const SceneObject* o = other.parent_; o != nullptr; o = o->parent_) {
    if (o == this) return true;
  }
  return false;
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
  // Without a parent the owner is the scene's top level, so one of the two must be set. The search
  // result is used unchecked: the object must be in its owner's list.
  std::vector<std::unique_ptr<SceneObject>>& siblings =
      parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const auto& p) { return p.get() == this; });
  // Ownership is moved out before the slot is erased; erasing first would destroy this object and
  // its subtree.
  std::unique_ptr<SceneObject> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  return self;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  // A move under itself or a descendant would make a cycle cut off from the tree, so it is
  // ignored, as is a move to the present parent.
  if (parent == parent_ || parent == this || (parent && IsAncestorOf(*parent))) return;
  if (parent_ == nullptr && scene_ == nullptr) return;  // a template's top object has no owner
  // World values and the active flag are taken while the old parent is still attached; Detach cuts
  // that link.
  const Vec3 position = transform_.Position();
  const Quat rotation = transform_.Rotation();
  const Vec3 scale = transform_.LossyScale();
  const bool wasActive = ActiveInHierarchy();

  std::unique_ptr<SceneObject> self = Detach();
  if (parent != nullptr) {
    parent_ = parent;
    parent->children_.push_back(std::move(self));
  } else {
    scene_->roots_.push_back(std::move(self));
  }
  RefreshActiveInHierarchy();

  if (keepWorldPose) {
    transform_.SetPosition(position);
    transform_.SetRotation(rotation);
    // The world scale is divided by the new parent's, axis by axis: a world scale of 2 under a
    // parent scaled by 4 becomes a local 0.5. Where the parent's scale is almost zero the division
    // is skipped and the world value is stored as it is.
    const Vec3 parentScale = parent ? parent->transform_.LossyScale() : Vec3(1.0f);
    Vec3 local = scale;
    for (int axis = 0; axis < 3; ++axis) {
      if (std::abs(parentScale[axis]) > 1e-6f) local[axis] /= parentScale[axis];
    }
    transform_.SetLocalScale(local);
  }
  // Told once, after the pose is final, and only when the flag flipped: moving between two active
  // parents says nothing.
  if (scene_ != nullptr && wasActive != ActiveInHierarchy()) scene_->OnActivationChanged(*this);
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  SceneObject& added = *children_.back();
  // A new object counts as active until it has a parent, so its flag must be settled before the
  // scene adopts it.
  added.RefreshActiveInHierarchy();
  if (scene_ != nullptr) scene_->Adopt(added);
  return added;
}

Behaviour& SceneObject::AddBehaviour(std::unique_ptr<Behaviour> behaviour) {
  // The owner is set before the scene hears of the behaviour, so the scene can reach the object
  // through it.
  behaviour->owner_ = this;
  behaviours_.push_back(std::move(behaviour));
  Behaviour& added = *behaviours_.back();
  if (scene_ != nullptr) scene_->OnBehaviourAdded(added);
  return added;
}

Behaviour* SceneObject::GetComponent(const TypeInfo& type) const {
  for (const auto& b : behaviours_) {
    if (b->GetType().IsA(type)) return b.get();
  }
  return nullptr;
}

std::vector<Behaviour*> SceneObject::GetComponents(const TypeInfo& type) const {
  std::vector<Behaviour*> out;
  for (const auto& b : behaviours_) {
    if (b->GetType().IsA(type)) out.push_back(b.get());
  }
  return out;
}

void SceneObject::CollectInChildren(const TypeInfo& type, bool includeInactive,
                                    std::vector<Behaviour*>& out) const {
  // Testing each object's own flag is enough, because GetComponentsInChildren has already checked
  // the starting object against its ancestors.
  if (!includeInactive && !activeSelf_) return;
  for (const auto& b : behaviours_) {
    if (b->GetType().IsA(type)) out.push_back(b.get());
  }
  for (const auto& child : children_) child->CollectInChildren(type, includeInactive, out);
}

Behaviour* SceneObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (Behaviour* own = GetComponent(type)) return own;
  for (const auto& child : children_) {
    if (!includeInactive && !child->activeSelf_) continue;
    if (Behaviour* found = child->GetComponentInChildren(type, includeInactive)) return found;
  }
  return nullptr;
}

std::vector<Behaviour*> SceneObject::GetComponentsInChildren(const TypeInfo& type,
                                                             bool includeInactive) const {
  std::vector<Behaviour*> out;
  if (includeInactive || ActiveInHierarchy()) CollectInChildren(type, includeInactive, out);
  return out;
}

// Active flags are not looked at here, unlike in the searches through children.
Behaviour* SceneObject::GetComponentInParent(const TypeInfo& type) const {
  for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
    if (Behaviour* found = o->GetComponent(type)) return found;
  }
  return nullptr;
}

namespace {
// Appends to `behaviours` each source behaviour with its copy, parents before children. The copies
// still hold their constructed field values when this returns; only the enabled flag is carried
// over here.
std::unique_ptr<SceneObject> CloneStructure(
    const SceneObject& source, CopyMap& map,
    std::vector<std::pair<const Behaviour*, Behaviour*>>& behaviours) {
  auto clone = std::make_unique<SceneObject>(source.Name());
  clone->SetTag(source.Tag());
  clone->SetLayer(source.Layer());
  clone->SetActive(source.ActiveSelf());
  clone->SetIncludedFrom(source.IncludedFrom());
  Transform& t = clone->GetTransform();
  t.SetLocalPosition(source.GetTransform().LocalPosition());
  t.SetLocalRotation(source.GetTransform().LocalRotation());
  t.SetLocalScale(source.GetTransform().LocalScale());
  map.Add(&source, clone.get());
  for (const auto& b : source.Behaviours()) {
    // A behaviour whose type cannot be created is left out of the clone and gets no entry in the
    // map.
    if (!b->GetType().CanCreate()) continue;
    Behaviour& copy = clone->AddBehaviour(std::unique_ptr<Behaviour>(b->GetType().Create()));
    copy.SetEnabled(b->Enabled());
    map.Add(b.get(), &copy);
    behaviours.emplace_back(b.get(), &copy);
  }
  for (const auto& child : source.Children()) {
    clone->AddChild(CloneStructure(*child, map, behaviours));
  }
  return clone;
}
}  // namespace

std::vector<std::unique_ptr<SceneObject>> CloneHierarchies(
    const std::vector<const SceneObject*>& sources, CopyMap& map) {
  // Two passes: every clone must exist before any reference can be re-pointed to it.
  std::vector<std::pair<const Behaviour*, Behaviour*>> behaviours;
  std::vector<std::unique_ptr<SceneObject>> clones;
  for (const SceneObject* source : sources)
    clones.push_back(CloneStructure(*source, map, behaviours));
  for (const auto& [source, copy] : behaviours) {
    for (const FieldInfo& field : source->GetType().Fields()) field.copy(*source, *copy, map);
  }
  // Waits until the fields of all copies in all the hierarchies are filled, so the hook can rely
  // on other copies too.
  for (const auto& [source, copy] : behaviours) copy->OnCopied();
  return clones;
}

std::unique_ptr<SceneObject> CloneHierarchy(const SceneObject& source, CopyMap& map) {
  return std::move(CloneHierarchies({&source}, map).front());
}

}  // namespace rl
