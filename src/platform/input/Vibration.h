#pragma once

#include <functional>

#include "platform/core/FrameSystem.h"

namespace rl {

/// The phone's vibration motor. The host that has one (a browser's vibration call) installs the
/// motor; elsewhere buzzing does nothing.
class Vibration final : public FrameSystem {
 public:
  using Motor = std::function<void(int milliseconds)>;

  void SetMotor(Motor motor) { motor_ = std::move(motor); }
  /// The player's vibration switch.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }
  /// Buzzes for `milliseconds` when switched on and a motor is installed.
  void Buzz(int milliseconds) const;

 private:
  Motor motor_;
  bool enabled_ = true;
};

}  // namespace rl
