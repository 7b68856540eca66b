#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/TemplateRef.h"

namespace rl {

namespace {
template <class F>
void PreOrder(SceneObject& object, F&& f) {
  f(object);
  for (std::size_t i = 0; i < object.Children().size(); ++i) PreOrder(*object.Children()[i], f);
}
}  // namespace

/// A hierarchy in pre-order, taken before callbacks that may change it run. Each nesting depth
/// (an OnEnable that activates another object walks again) has a list of its own that the scene
/// keeps, so the walks of a running game reuse their memory.
class Scene::Snapshot {
 public:
  Snapshot(Scene& scene, SceneObject& root) : scene_(scene) {
    if (scene.snapshotDepth_ == scene.snapshots_.size()) {
      scene.snapshots_.push_back(std::make_unique<std::vector<Ref<SceneObject>>>());
    }
    objects_ = scene.snapshots_[scene.snapshotDepth_++].get();
    PreOrder(root, [&](SceneObject& o) { objects_->emplace_back(&o); });
  }
  ~Snapshot() {
    // Emptied, not freed: the references go (they would keep freed objects' cells alive), the
    // room stays.
    objects_->clear();
    --scene_.snapshotDepth_;
  }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;

  const std::vector<Ref<SceneObject>>& Objects() const { return *objects_; }

 private:
  Scene& scene_;
  std::vector<Ref<SceneObject>>* objects_ = nullptr;
};

Scene::Scene(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), routines_(engine.GetTime()) {
  // Room for the removals of a busy frame in both lists that take turns, so that the first
  // objects destroyed in play do not grow them.
  constexpr std::size_t kRemovalRoom = 32;
  pendingObjects_.reserve(kRemovalRoom);
  removingObjects_.reserve(kRemovalRoom);
  pendingBehaviours_.reserve(kRemovalRoom);
  removingBehaviours_.reserve(kRemovalRoom);
}

Scene::~Scene() {
  DestroyEverything();
  systems_.Clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(std::move(name));
  if (parent != nullptr) return parent->AddChild(std::move(object));
  roots_.push_back(std::move(object));
  SceneObject& added = *roots_.back();
  Adopt(added);
  return added;
}

SceneObject& Scene::Instantiate(const SceneObject& source, SceneObject* parent) {
  CopyMap map;
  std::unique_ptr<SceneObject> clone = CloneHierarchy(source, map);
  if (parent != nullptr) return parent->AddChild(std::move(clone));
  roots_.push_back(std::move(clone));
  SceneObject& added = *roots_.back();
  Adopt(added);
  return added;
}

SceneObject& Scene::Instantiate(const SceneObject& source, const Vec3& position,
                                const Quat& rotation, SceneObject* parent) {
  CopyMap map;
  return Add(CloneHierarchy(source, map), position, rotation, parent);
}

SceneObject& Scene::Add(std::unique_ptr<SceneObject> copy, const Vec3& position,
                        const Quat& rotation, SceneObject* parent) {
  // The pose is set before the copy enters the scene, so creation callbacks see it.
  SceneObject* raw = copy.get();
  raw->parent_ = parent;
  raw->GetTransform().SetPosition(position);
  raw->GetTransform().SetRotation(rotation);
  raw->parent_ = nullptr;
  if (parent != nullptr) return parent->AddChild(std::move(copy));
  roots_.push_back(std::move(copy));
  Adopt(*raw);
  return *raw;
}

void Scene::HoldRoom(std::ptrdiff_t roots, std::ptrdiff_t behaviours) {
  heldRoots_ = static_cast<std::size_t>(
      std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(heldRoots_) + roots));
  heldBehaviours_ = static_cast<std::size_t>(
      std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(heldBehaviours_) + behaviours));
  KeepHeldRoom();
}

namespace {
template <class T>
void KeepRoom(std::vector<T>& list, std::size_t held) {
  // Doubling when short, as the list would on its own, so that holding room costs no more copies
  // of the list than growing does.
  if (list.capacity() < list.size() + held) {
    list.reserve(std::max(list.size() + held, 2 * list.capacity()));
  }
}
}  // namespace

void Scene::KeepHeldRoom() {
  KeepRoom(roots_, heldRoots_);
  KeepRoom(behaviours_, heldBehaviours_);
}

void Scene::InstantiateAll(const Template& source) {
  std::vector<const SceneObject*> sources;
  for (const auto& root : source.roots) sources.push_back(root.get());
  CopyMap map;
  std::vector<std::unique_ptr<SceneObject>> clones = CloneHierarchies(sources, map);
  std::vector<SceneObject*> added;
  for (auto& clone : clones) {
    added.push_back(clone.get());
    roots_.push_back(std::move(clone));
  }
  // Every object is in the scene before any creation callback runs, so lookups across the
  // top-level objects work from the first callback on.
  for (SceneObject* object : added) {
    PreOrder(*object, [&](SceneObject& o) {
      o.scene_ = this;
      for (const auto& b : o.Behaviours()) behaviours_.push_back(b.get());
    });
  }
  KeepHeldRoom();
  for (SceneObject* object : added) Activate(*object);
}

void Scene::Adopt(SceneObject& object) {
  PreOrder(object, [&](SceneObject& o) {
    o.scene_ = this;
    for (const auto& b : o.Behaviours()) behaviours_.push_back(b.get());
  });
  KeepHeldRoom();
  if (object.ActiveInHierarchy()) Activate(object);
}

void Scene::OnBehaviourAdded(Behaviour& behaviour) {
  behaviours_.push_back(&behaviour);
  KeepHeldRoom();
  if (behaviour.owner_->ActiveInHierarchy() && !behaviour.owner_->IsDestroyPending())
    Wake(behaviour);
}

void Scene::Wake(Behaviour& b) {
  if (b.destroyPending_) return;
  if (!b.created_) {
    b.created_ = true;
    b.OnCreate();
  }
  if (b.enabled_ && !b.live_ && b.owner_->ActiveInHierarchy() && !b.destroyPending_) {
    b.live_ = true;
    b.OnEnable();
  }
}

void Scene::Activate(SceneObject& root) {
  // Callbacks may change the hierarchy under us; walk a snapshot and re-check each object.
  const Snapshot snapshot(*this, root);
  for (const Ref<SceneObject>& ref : snapshot.Objects()) {
    SceneObject* o = ref.Get();
    if (o == nullptr || !o->ActiveInHierarchy() || o->IsDestroyPending()) continue;
    for (std::size_t i = 0; i < o->Behaviours().size(); ++i) Wake(*o->Behaviours()[i]);
  }
}

void Scene::Deactivate(SceneObject& root) {
  const Snapshot snapshot(*this, root);
  for (const Ref<SceneObject>& ref : snapshot.Objects()) {
    SceneObject* o = ref.Get();
    if (o == nullptr || o->ActiveInHierarchy()) continue;
    for (std::size_t i = 0; i < o->Behaviours().size(); ++i) {
      Behaviour& b = *o->Behaviours()[i];
      routines_.StopAll(b);
      if (b.live_) {
        b.live_ = false;
        b.OnDisable();
      }
    }
  }
}

void Scene::OnActivationChanged(SceneObject& object) {
  if (object.ActiveInHierarchy()) {
    Activate(object);
  } else {
    Deactivate(object);
  }
}

void Scene::Destroy(SceneObject& object) {
  if (object.IsDestroyPending()) return;
  PreOrder(object, [](SceneObject& o) {
    o.destroyPending_ = true;
    for (const auto& b : o.Behaviours()) b->destroyPending_ = true;
  });
  pendingObjects_.emplace_back(&object);
}

void Scene::Destroy(Behaviour& behaviour) {
  if (behaviour.destroyPending_) return;
  behaviour.destroyPending_ = true;
  pendingBehaviours_.emplace_back(&behaviour);
}

SceneObject* Scene::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view top = path.substr(0, slash);
  for (const auto& root : roots_) {
    if (root->Name() != top || root->IsDestroyPending()) continue;
    if (slash == std::string_view::npos) return root.get();
    if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

namespace {
SceneObject* FirstWithTag(SceneObject& object, std::string_view tag) {
  if (!object.ActiveSelf() || object.IsDestroyPending()) return nullptr;
  if (object.CompareTag(tag)) return &object;
  for (const auto& child : object.Children()) {
    if (SceneObject* found = FirstWithTag(*child, tag)) return found;
  }
  return nullptr;
}
}  // namespace

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& root : roots_) {
    if (SceneObject* found = FirstWithTag(*root, tag)) return found;
  }
  return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& root : roots_) {
    PreOrder(*root, [&](SceneObject& o) {
      if (o.CompareTag(tag) && o.ActiveInHierarchy() && !o.IsDestroyPending()) out.push_back(&o);
    });
  }
  return out;
}

Behaviour* Scene::FindObjectOfType(const TypeInfo& type) const {
  for (const auto& root : roots_) {
    if (root->IsDestroyPending()) continue;
    if (Behaviour* found = root->GetComponentInChildren(type)) return found;
  }
  return nullptr;
}

bool Scene::EnsureStarted(Behaviour& b) {
  if (!b.started_) {
    b.started_ = true;
    b.OnFirstFrame();
  }
  return b.IsActiveAndEnabled();
}

template <class F>
void Scene::ForEachLive(F&& f) {
  // Behaviours that enter during the loop wait for the next stage; those that leave are skipped.
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count && i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (b != nullptr && b->IsActiveAndEnabled()) f(*b);
  }
}

void Scene::RunFirstFrames() {
  ForEachLive([&](Behaviour& b) { EnsureStarted(b); });
}

void Scene::RunFixedUpdates() {
  ForEachLive([&](Behaviour& b) {
    if (EnsureStarted(b)) b.FixedUpdate();
  });
}

void Scene::RunUpdates() {
  ForEachLive([&](Behaviour& b) {
    if (EnsureStarted(b)) b.Update();
  });
}

void Scene::RunLateUpdates() {
  ForEachLive([&](Behaviour& b) {
    if (EnsureStarted(b)) b.LateUpdate();
  });
}

void Scene::SendApplicationPause(bool paused) {
  ForEachLive([&](Behaviour& b) { b.OnApplicationPause(paused); });
}

void Scene::RemoveNow(SceneObject& object) {
  // Disable everything first, then destroy, so OnDestroy never sees a half-live hierarchy.
  {
    const Snapshot snapshot(*this, object);
    for (const Ref<SceneObject>& ref : snapshot.Objects()) {
      if (SceneObject* o = ref.Get()) {
        for (const auto& b : o->Behaviours()) {
          routines_.StopAll(*b);
          if (b->live_) {
            b->live_ = false;
            b->OnDisable();
          }
        }
      }
    }
    for (const Ref<SceneObject>& ref : snapshot.Objects()) {
      if (SceneObject* o = ref.Get()) {
        for (const auto& b : o->Behaviours()) {
          if (b->created_) b->OnDestroy();
        }
      }
    }
  }
  // Marked after the callbacks, which may have added behaviours to the leaving objects.
  PreOrder(object, [&](SceneObject& o) {
    for (const auto& b : o.Behaviours()) b->leaving_ = true;
  });
  // One pass over the scene's list, not one per behaviour: a level holds hundreds of them.
  std::replace_if(
      behaviours_.begin(), behaviours_.end(), [](const Behaviour* b) { return b && b->leaving_; },
      static_cast<Behaviour*>(nullptr));
  std::unique_ptr<SceneObject> owned = object.Detach();
  owned.reset();
}

void Scene::RemoveDestroyed() {
  // OnDestroy may destroy more: keep going until nothing is pending. The lists being worked
  // through trade places with the pending ones, so both keep their room from frame to frame.
  while (!pendingObjects_.empty() || !pendingBehaviours_.empty()) {
    removingBehaviours_.swap(pendingBehaviours_);
    for (const Ref<Behaviour>& ref : removingBehaviours_) {
      Behaviour* b = ref.Get();
      if (b == nullptr || b->owner_->IsDestroyPending()) continue;
      routines_.StopAll(*b);
      if (b->live_) {
        b->live_ = false;
        b->OnDisable();
      }
      if (b->created_) b->OnDestroy();
      std::replace(behaviours_.begin(), behaviours_.end(), b, static_cast<Behaviour*>(nullptr));
      auto& list = b->owner_->behaviours_;
      list.erase(
          std::find_if(list.begin(), list.end(), [b](const auto& p) { return p.get() == b; }));
    }
    removingBehaviours_.clear();
    removingObjects_.swap(pendingObjects_);
    for (const Ref<SceneObject>& ref : removingObjects_) {
      if (SceneObject* o = ref.Get()) RemoveNow(*o);
    }
    removingObjects_.clear();
  }
  std::erase(behaviours_, nullptr);
}

void Scene::DestroyEverything() {
  while (!roots_.empty()) {
    for (const auto& root : roots_) Destroy(*root);
    RemoveDestroyed();
  }
}

}  // namespace rl
