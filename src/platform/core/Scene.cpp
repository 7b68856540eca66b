#include "platform/core/Scene.h"

#include <algorithm>
#include <unordered_set>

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

std::vector<Ref<SceneObject>> SnapshotPreOrder(SceneObject& root) {
  std::vector<Ref<SceneObject>> objects;
  PreOrder(root, [&](SceneObject& o) { objects.emplace_back(&o); });
  return objects;
}
}  // namespace

Scene::Scene(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), routines_(engine.GetTime()) {}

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
  // The pose is set before the copy enters the scene, so creation callbacks see it.
  CopyMap map;
  std::unique_ptr<SceneObject> clone = CloneHierarchy(source, map);
  SceneObject* raw = clone.get();
  raw->parent_ = parent;
  raw->GetTransform().SetPosition(position);
  raw->GetTransform().SetRotation(rotation);
  raw->parent_ = nullptr;
  if (parent != nullptr) return parent->AddChild(std::move(clone));
  roots_.push_back(std::move(clone));
  Adopt(*raw);
  return *raw;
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
  for (SceneObject* object : added) Activate(*object);
}

void Scene::Adopt(SceneObject& object) {
  PreOrder(object, [&](SceneObject& o) {
    o.scene_ = this;
    for (const auto& b : o.Behaviours()) behaviours_.push_back(b.get());
  });
  if (object.ActiveInHierarchy()) Activate(object);
}

void Scene::OnBehaviourAdded(Behaviour& behaviour) {
  behaviours_.push_back(&behaviour);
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
  for (const Ref<SceneObject>& ref : SnapshotPreOrder(root)) {
    SceneObject* o = ref.Get();
    if (o == nullptr || !o->ActiveInHierarchy() || o->IsDestroyPending()) continue;
    for (std::size_t i = 0; i < o->Behaviours().size(); ++i) Wake(*o->Behaviours()[i]);
  }
}

void Scene::Deactivate(SceneObject& root) {
  for (const Ref<SceneObject>& ref : SnapshotPreOrder(root)) {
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
  std::vector<Ref<SceneObject>> objects = SnapshotPreOrder(object);
  for (const Ref<SceneObject>& ref : objects) {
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
  std::unordered_set<const Behaviour*> leaving;
  for (const Ref<SceneObject>& ref : objects) {
    if (SceneObject* o = ref.Get()) {
      for (const auto& b : o->Behaviours()) {
        if (b->created_) b->OnDestroy();
        leaving.insert(b.get());
      }
    }
  }
  // One pass over the scene's list, not one per behaviour: a level holds hundreds of them.
  std::replace_if(
      behaviours_.begin(), behaviours_.end(),
      [&](const Behaviour* b) { return leaving.contains(b); }, static_cast<Behaviour*>(nullptr));
  std::unique_ptr<SceneObject> owned = object.Detach();
  owned.reset();
}

void Scene::RemoveDestroyed() {
  // OnDestroy may destroy more: keep going until nothing is pending.
  while (!pendingObjects_.empty() || !pendingBehaviours_.empty()) {
    std::vector<Ref<Behaviour>> behaviours = std::move(pendingBehaviours_);
    pendingBehaviours_.clear();
    for (const Ref<Behaviour>& ref : behaviours) {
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
    std::vector<Ref<SceneObject>> objects = std::move(pendingObjects_);
    pendingObjects_.clear();
    for (const Ref<SceneObject>& ref : objects) {
      if (SceneObject* o = ref.Get()) RemoveNow(*o);
    }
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
