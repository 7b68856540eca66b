#pragma once

#include <utility>

#include "platform/core/FrameSystem.h"
#include "platform/core/StepList.h"

namespace rl {

/// A scene's system whose frame stage steps one kind of behaviour: members join and leave as they
/// are enabled and disabled, and the stage (the kind's own FrameSystem hook) steps the live ones
/// in the order they joined.
template <class Member>
class SteppingSystem : public FrameSystem {
 public:
  void Add(Member& member) { members_.Add(member); }
  void Remove(Member& member) { members_.Remove(member); }

 protected:
  /// Calls `step(member)` for every live member (see StepList::StepLive).
  template <class F>
  void StepMembers(F&& step) {
    members_.StepLive(std::forward<F>(step));
  }

 private:
  StepList<Member> members_;
};

}  // namespace rl
