#pragma once

#include "platform/physics/Collider.h"

namespace rl {

/// A box centred on the collider's centre, aligned with its object's axes.
class BoxCollider final : public Collider {
  RL_BEHAVIOUR(BoxCollider, Collider)

 public:
  static void Describe(FieldList<BoxCollider>& fields);

  /// Full edge lengths along the object's x, y and z axes (scene units, before its scale).
  const Vec3& Size() const { return size_.value; }
  void SetSize(const Vec3& size);

 protected:
  btCollisionShape* MakeShape(const Vec3& scale) const override;
  float Volume(const Vec3& scale) const override;

 private:
  PositiveVec3 size_{Vec3(1.0f)};
};

}  // namespace rl
