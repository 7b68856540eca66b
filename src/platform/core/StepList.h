#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Object.h"

namespace rl {

/// The behaviours a frame stage steps, in the order they joined. One that leaves during a walk
/// has its slot emptied, so the walk keeps its place, and the slots close up after the walk; one
/// that joins during a walk is first stepped by the next.
template <class T>
class StepList {
 public:
  void Add(T& member) { members_.emplace_back(&member); }

  void Remove(T& member) {
    if (walking_) {
      for (Ref<T>& m : members_) {
        if (m.Get() == &member) m = nullptr;
      }
      return;
    }
    std::erase_if(members_, [&](const Ref<T>& m) { return !m || m.Get() == &member; });
  }

  /// Calls `step(member)` for every member that is active and enabled when its turn comes.
  template <class F>
  void StepLive(F&& step) {
    walking_ = true;
    const std::size_t count = members_.size();
    for (std::size_t i = 0; i < count; ++i) {
      T* member = members_[i].Get();
      if (member != nullptr && member->IsActiveAndEnabled()) step(*member);
    }
    walking_ = false;
    std::erase_if(members_, [](const Ref<T>& m) { return !m; });
  }

 private:
  std::vector<Ref<T>> members_;
  bool walking_ = false;
};

}  // namespace rl
