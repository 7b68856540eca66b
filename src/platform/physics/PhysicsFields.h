#pragma once

// Stored physics values with a valid range. Level files that break the range are refused with
// an error naming the file, the object, the field and the value, instead of a body that explodes
// or a volume that silently takes another size.

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace rl {

/// Greater than zero: masses, radii.
struct PositiveFloat {
  float value;
};
/// Zero or more: drag, friction, lengths that may vanish.
struct NonNegativeFloat {
  float value;
};
/// From 0 to 1: bounciness.
struct UnitFloat {
  float value;
};
/// Every component greater than zero: box sizes.
struct PositiveVec3 {
  Vec3 value;
};

template <>
struct FieldTraits<PositiveFloat> {
  static void Read(const nlohmann::json& json, PositiveFloat& out, FieldReader& reader);
  static void Copy(const PositiveFloat& s, PositiveFloat& t, const CopyMap&) { t = s; }
  static void Write(const PositiveFloat& v, nlohmann::json& out, FieldWriter& writer);
  static void Describe(FieldDescription& d) {
    d.kind = FieldKind::Number;
    d.min = FieldBound{0.0, false};
  }
};

template <>
struct FieldTraits<NonNegativeFloat> {
  static void Read(const nlohmann::json& json, NonNegativeFloat& out, FieldReader& reader);
  static void Copy(const NonNegativeFloat& s, NonNegativeFloat& t, const CopyMap&) { t = s; }
  static void Write(const NonNegativeFloat& v, nlohmann::json& out, FieldWriter& writer);
  static void Describe(FieldDescription& d) {
    d.kind = FieldKind::Number;
    d.min = FieldBound{0.0, true};
  }
};

template <>
struct FieldTraits<UnitFloat> {
  static void Read(const nlohmann::json& json, UnitFloat& out, FieldReader& reader);
  static void Copy(const UnitFloat& s, UnitFloat& t, const CopyMap&) { t = s; }
  static void Write(const UnitFloat& v, nlohmann::json& out, FieldWriter& writer);
  static void Describe(FieldDescription& d) {
    d.kind = FieldKind::Number;
    d.unit = FieldUnit::Ratio;
    d.min = FieldBound{0.0, true};
    d.max = 1.0;
  }
};

template <>
struct FieldTraits<PositiveVec3> {
  static void Read(const nlohmann::json& json, PositiveVec3& out, FieldReader& reader);
  static void Copy(const PositiveVec3& s, PositiveVec3& t, const CopyMap&) { t = s; }
  static void Write(const PositiveVec3& v, nlohmann::json& out, FieldWriter& writer);
  static void Describe(FieldDescription& d) {
    d.kind = FieldKind::Vector;
    d.components = 3;
    d.min = FieldBound{0.0, false};
  }
};

}  // namespace rl
