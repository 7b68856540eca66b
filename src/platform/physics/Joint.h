#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldInfo.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class btTypedConstraint;
class btRigidBody;

namespace rl {

class PhysicsWorld;
class Rigidbody;

/// A pose within some frame: a position (scene units) and a rotation.
struct JointFrame {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// Base of the joints that hold ragdoll bones together. A joint sits on an object with a rigid
/// body and ties it to `connectedBody` (or to the world where that is empty) at `anchor`. The
/// two bodies' relative pose when the joint is first built is its rest pose; switching the
/// bodies between kinematic and dynamic keeps it.
class Joint : public Behaviour {
  RL_BEHAVIOUR(Joint, Behaviour)

 public:
  Joint() = default;
  ~Joint() override;

  static void Describe(FieldList<Joint>& fields);

  Rigidbody* ConnectedBody() const;
  void SetConnectedBody(Rigidbody* body);
  /// Where the joint holds, in the object's own space (scene units, before its scale).
  const Vec3& Anchor() const { return anchor_; }
  void SetAnchor(const Vec3& anchor);
  /// The joint's main axis in the object's own space: the hinge axis, or the twist axis.
  const Vec3& Axis() const { return axis_; }
  void SetAxis(const Vec3& axis);
  /// Whether the two joined bodies still collide with each other.
  bool EnableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);
  /// True while the joint holds its bodies in the physics world.
  bool IsConnected() const { return constraint_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// A new Bullet constraint between `a` and `b` (or `a` and the world) with the given frames in
  /// each body's centre-of-mass space. The frames' x axis is the joint's axis and their y axis
  /// its secondary axis.
  virtual btTypedConstraint* MakeConstraint(btRigidBody& a, btRigidBody* b, const JointFrame& inA,
                                            const JointFrame& inB) const = 0;
  /// The second axis of the joint's frame, in the object's own space.
  virtual Vec3 SecondaryAxis() const { return Vec3(0.0f, 1.0f, 0.0f); }
  /// Rebuilds the constraint after a limit changed.
  void Changed();
  const btTypedConstraint* Constraint() const { return constraint_; }
  /// The frames change with the axes: the next build takes the rest pose afresh.
  void ForgetRestPose() { framesKnown_ = false; }

 private:
  friend class PhysicsWorld;

  Ref<Rigidbody> connectedBody_;
  Vec3 anchor_{0.0f};
  Vec3 axis_{1.0f, 0.0f, 0.0f};
  bool enableCollision_ = false;

  // Owned by the physics world while registered.
  PhysicsWorld* world_ = nullptr;
  std::uint32_t slot_ = 0;  ///< its place in the world's list
  btTypedConstraint* constraint_ = nullptr;
  Rigidbody* builtA_ = nullptr;
  Rigidbody* builtB_ = nullptr;
  /// The joint's frame in each object's unscaled space, fixed when it is first built.
  JointFrame frameInA_;
  JointFrame frameInB_;
  bool framesKnown_ = false;
  Rigidbody* framesB_ = nullptr;  ///< the connected body the frames were made for
};

}  // namespace rl
