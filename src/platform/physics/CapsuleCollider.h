#pragma once

#include "platform/core/Fields.h"
#include "platform/physics/Collider.h"

namespace rl {

/// The object axis a capsule's length runs along.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

template <>
struct EnumNames<CapsuleDirection> {
  static constexpr std::pair<const char*, CapsuleDirection> entries[] = {
      {"X", CapsuleDirection::X}, {"Y", CapsuleDirection::Y}, {"Z", CapsuleDirection::Z}};
};

/// A cylinder with half-sphere ends around the collider's centre: the shape of people.
class CapsuleCollider final : public Collider {
  RL_BEHAVIOUR(CapsuleCollider, Collider)

 public:
  static void Describe(FieldList<CapsuleCollider>& fields);

  /// Scene units, before the object's scale.
  float Radius() const { return radius_.value; }
  void SetRadius(float radius);
  /// Full length from tip to tip, ends included (scene units, before the object's scale); never
  /// less than twice the radius in effect.
  float Height() const { return height_.value; }
  void SetHeight(float height);
  CapsuleDirection Direction() const { return direction_; }
  void SetDirection(CapsuleDirection direction);

 protected:
  btCollisionShape* MakeShape(const Vec3& scale) const override;
  float Volume(const Vec3& scale) const override;

 private:
  /// Radius and height in scene units after `scale`.
  void Scaled(const Vec3& scale, float& radius, float& height) const;

  PositiveFloat radius_{0.5f};
  NonNegativeFloat height_{2.0f};
  CapsuleDirection direction_ = CapsuleDirection::Y;
};

}  // namespace rl
