/*
 * Builds a Bullet hinge with optional limits and reads its angle back. The fields hold degrees and
 * Bullet works in radians, so angles are converted at each crossing.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/core/FieldTraits.h"
#include "platform/physics/PhysicsDetail.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(HingeJoint)

namespace {
// Bullet's hinge turns about the frames' z axis; ours is x. A quarter turn about y maps one onto
// the other.
const Quat kZToX = glm::angleAxis(glm::radians(90.0f), Vec3(0.0f, 1.0f, 0.0f));

btTransform HingeFrame(const JointFrame& frame) {
  // The quarter turn stands on the right, so it acts in the frame's own space: Bullet's z lands on
  // frame.rotation times x, the joint's axis.
  return physics_detail::ToBt(physics_detail::Pose{frame.position, frame.rotation * kZToX});
}
}  // namespace

void HingeJoint::Describe(FieldList<HingeJoint>& fields) {
  fields.Field("useLimits", &HingeJoint::useLimits_)
      .Field("minAngle", &HingeJoint::minAngle_)
      .Unit(FieldUnit::Degrees)
      .Field("maxAngle", &HingeJoint::maxAngle_)
      .Unit(FieldUnit::Degrees);
}

void HingeJoint::SetLimits(bool useLimits, float minAngle, float maxAngle) {
  useLimits_ = useLimits;
  // Limits given the wrong way round are put in order: (true, 45, -10) stores -10 and 45.
  minAngle_ = std::min(minAngle, maxAngle);
  maxAngle_ = std::max(minAngle, maxAngle);
  Changed();
}

float HingeJoint::Angle() const {
  // The downcast holds because MakeConstraint makes only btHingeConstraint objects.
  const auto* hinge = static_cast<const btHingeConstraint*>(Constraint());
  if (hinge == nullptr) return 0.0f;
  return glm::degrees(float(const_cast<btHingeConstraint*>(hinge)->getHingeAngle()));
}

btTypedConstraint* HingeJoint::MakeConstraint(btRigidBody& a, btRigidBody* b, const JointFrame& inA,
                                              const JointFrame& inB) const {
  btRigidBody& other = b != nullptr ? *b : btTypedConstraint::getFixedBody();
  auto* hinge = new btHingeConstraint(a, other, HingeFrame(inA), HingeFrame(inB));
  // A new Bullet hinge turns freely until setLimit is called.
  if (useLimits_) {
    hinge->setLimit(glm::radians(minAngle_), glm::radians(maxAngle_));
  }
  return hinge;
}

}  // namespace rl
