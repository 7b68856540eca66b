#pragma once

#include "platform/physics/Joint.h"

namespace rl {

/// Turns about one axis only, like an elbow or a knee, optionally within limits.
class HingeJoint final : public Joint {
  RL_BEHAVIOUR(HingeJoint, Joint)

 public:
  static void Describe(FieldList<HingeJoint>& fields);

  bool UseLimits() const { return useLimits_; }
  /// Degrees about the axis, from the rest pose.
  float MinAngle() const { return minAngle_; }
  float MaxAngle() const { return maxAngle_; }
  void SetLimits(bool useLimits, float minAngle, float maxAngle);
  /// Degrees turned from the rest pose (0 while the joint is not connected).
  float Angle() const;

 protected:
  btTypedConstraint* MakeConstraint(btRigidBody& a, btRigidBody* b, const JointFrame& inA,
                                    const JointFrame& inB) const override;

 private:
  bool useLimits_ = false;
  float minAngle_ = -90.0f;
  float maxAngle_ = 90.0f;
};

}  // namespace rl
