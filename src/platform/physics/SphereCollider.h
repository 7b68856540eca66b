#pragma once

#include "platform/physics/Collider.h"

namespace rl {

/// A sphere around the collider's centre. Its radius may change at run time (a growing blast):
/// rays and overlaps see the new size at once, contacts from the next physics step.
class SphereCollider final : public Collider {
  RL_BEHAVIOUR(SphereCollider, Collider)

 public:
  static void Describe(FieldList<SphereCollider>& fields);

  /// Scene units, before the object's scale (the largest of its three axes applies).
  float Radius() const { return radius_.value; }
  void SetRadius(float radius);

 protected:
  btCollisionShape* MakeShape(const Vec3& scale) const override;
  /// A growing blast sets its radius every frame: it keeps its one shape.
  bool ResizeShape(btCollisionShape& shape, const Vec3& scale) const override;
  float Volume(const Vec3& scale) const override;

 private:
  /// Scene units at `scale`.
  float ScaledRadius(const Vec3& scale) const;

  PositiveFloat radius_{0.5f};
};

}  // namespace rl
