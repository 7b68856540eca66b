#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace rl {

class Scene;

/// A facility that takes part in the frame at its fixed stages (docs/architecture.md). Systems
/// live either on the engine (input, rendering) or on one scene (physics, tweens, cameras); the
/// engine calls both kinds at each stage, engine systems first.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void OnInput(Scene* /*scene*/) {}
  /// After the behaviours' fixed updates, once per fixed step of `seconds` game time.
  virtual void OnPhysicsStep(Scene& /*scene*/, float /*seconds*/) {}
  virtual void OnTweenStep(Scene& /*scene*/) {}
  virtual void OnAnimationStep(Scene& /*scene*/) {}
  virtual void OnCameraStep(Scene& /*scene*/) {}
  /// After the cameras, also between scenes (the mix keeps step with real time).
  virtual void OnAudioStep(Scene* /*scene*/) {}
  virtual void OnRender(Scene* /*scene*/) {}
  virtual void OnEndOfFrame(Scene* /*scene*/) {}
  /// The application goes to the background (true) or comes back; called before the scene's
  /// behaviours hear of it.
  virtual void OnApplicationPause(bool /*paused*/) {}
};

/// Systems by type, made on first use, kept in the order they were made.
class SystemSet {
 public:
  template <class T, class... Args>
  T& Get(Args&&... args) {
    if (T* found = Find<T>()) return *found;
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    entries_.push_back({std::type_index(typeid(T)), std::move(system)});
    return ref;
  }
  template <class T>
  T* Find() const {
    for (const auto& e : entries_) {
      if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.system.get());
    }
    return nullptr;
  }
  template <class F>
  void ForEach(F&& f) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) f(*entries_[i].system);
  }
  void Clear() {
    while (!entries_.empty()) entries_.pop_back();  // newest first: later systems may use older
  }

 private:
  struct Entry {
    std::type_index type;
    std::unique_ptr<FrameSystem> system;
  };
  std::vector<Entry> entries_;
};

}  // namespace rl
