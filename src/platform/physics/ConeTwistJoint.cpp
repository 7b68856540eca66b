/*
 * Builds a Bullet cone-twist constraint from a swing axis and three angles kept in degrees. The
 * setters store their values and call Changed; MakeConstraint then receives frames that already
 * contain the axes. A new swing axis also drops the rest pose, while new spans keep it.
 */
#include "platform/physics/ConeTwistJoint.h"

#include "platform/core/FieldTraits.h"
#include "platform/physics/PhysicsDetail.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(ConeTwistJoint)

void ConeTwistJoint::Describe(FieldList<ConeTwistJoint>& fields) {
  fields.Field("swingAxis", &ConeTwistJoint::swingAxis_)
      .Field("swingSpan1", &ConeTwistJoint::swingSpan1_)
      .Unit(FieldUnit::Degrees)
      .Field("swingSpan2", &ConeTwistJoint::swingSpan2_)
      .Unit(FieldUnit::Degrees)
      .Field("twistSpan", &ConeTwistJoint::twistSpan_)
      .Unit(FieldUnit::Degrees);
}

void ConeTwistJoint::SetSwingAxis(const Vec3& swingAxis) {
  swingAxis_ = swingAxis;
  // Comes before Changed, which may lead to a rebuild: the frames' y axis follows swingAxis_, so
  // kept frames would still point the old way.
  ForgetRestPose();
  Changed();
}

void ConeTwistJoint::SetSpans(float swingSpan1, float swingSpan2, float twistSpan) {
  swingSpan1_ = swingSpan1;
  swingSpan2_ = swingSpan2;
  twistSpan_ = twistSpan;
  Changed();
}

btTypedConstraint* ConeTwistJoint::MakeConstraint(btRigidBody& a, btRigidBody* b,
                                                  const JointFrame& inA,
                                                  const JointFrame& inB) const {
  using physics_detail::Pose;
  using physics_detail::ToBt;
  // Without a second body the joint holds to Bullet's shared fixed body, which has no mass and
  // stays put.
  btRigidBody& other = b != nullptr ? *b : btTypedConstraint::getFixedBody();
  auto* cone = new btConeTwistConstraint(a, other, ToBt(Pose{inA.position, inA.rotation}),
                                         ToBt(Pose{inB.position, inB.rotation}));
  // Bullet's first swing span is about the frame's z axis, the second about its y axis (the
  // swing axis) and the twist about x (the joint's axis).
  cone->setLimit(glm::radians(std::abs(swingSpan1_)), glm::radians(std::abs(swingSpan2_)),
                 glm::radians(std::abs(twistSpan_)));
  return cone;
}

}  // namespace rl
