#pragma once

#include "platform/physics/Joint.h"

namespace rl {

/// A ball joint whose swing is held inside a cone and whose twist about the axis is limited: a
/// shoulder, a hip or the neck. Spans are half-angles in degrees either side of the rest pose.
class ConeTwistJoint final : public Joint {
  RL_BEHAVIOUR(ConeTwistJoint, Joint)

 public:
  static void Describe(FieldList<ConeTwistJoint>& fields);

  /// In the object's own space; with the axis it fixes which way each swing span applies.
  const Vec3& SwingAxis() const { return swingAxis_; }
  void SetSwingAxis(const Vec3& swingAxis);
  /// Swing about the axis at right angles to both the axis and the swing axis.
  float SwingSpan1() const { return swingSpan1_; }
  /// Swing about the swing axis.
  float SwingSpan2() const { return swingSpan2_; }
  /// Twist about the axis itself.
  float TwistSpan() const { return twistSpan_; }
  void SetSpans(float swingSpan1, float swingSpan2, float twistSpan);

 protected:
  btTypedConstraint* MakeConstraint(btRigidBody& a, btRigidBody* b, const JointFrame& inA,
                                    const JointFrame& inB) const override;
  Vec3 SecondaryAxis() const override { return swingAxis_; }

 private:
  Vec3 swingAxis_{0.0f, 1.0f, 0.0f};
  float swingSpan1_ = 45.0f;
  float swingSpan2_ = 45.0f;
  float twistSpan_ = 30.0f;
};

}  // namespace rl
