/*
 * Moves range-limited physics values between JSON and their wrapper types. A read first goes
 * through the plain float or Vec3 reader, then tests the range and reports a miss to the
 * FieldReader together with the value found. A write hands on the bare value without testing it,
 * so the range is checked on reading.
 */
#include "platform/physics/PhysicsFields.h"

#include <sstream>
#include <string>

#include "platform/core/FieldTraits.h"

namespace rl {

namespace {
// Prints with the stream's default six significant digits, so 0.1f shows as 0.1.
std::string Quoted(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}
template <class W, class Check>
void ReadChecked(const nlohmann::json& json, W& out, FieldReader& reader, Check check,
                 const char* rule) {
  float v = 0.0f;
  FieldTraits<float>::Read(json, v, reader);
  // The checks say what is allowed and are negated here, so a NaN, for which these comparisons are
  // false, is reported too. A UnitFloat of 1.5 gives "must be from 0 to 1, got 1.5".
  if (!check(v)) reader.Fail(std::string(rule) + ", got " + Quoted(v));
  out.value = v;
}
}  // namespace

void FieldTraits<PositiveFloat>::Read(const nlohmann::json& json, PositiveFloat& out,
                                      FieldReader& reader) {
  ReadChecked(
      json, out, reader, [](float v) { return v > 0.0f; }, "must be greater than 0");
}

void FieldTraits<NonNegativeFloat>::Read(const nlohmann::json& json, NonNegativeFloat& out,
                                         FieldReader& reader) {
  ReadChecked(
      json, out, reader, [](float v) { return v >= 0.0f; }, "must not be negative");
}

void FieldTraits<UnitFloat>::Read(const nlohmann::json& json, UnitFloat& out, FieldReader& reader) {
  ReadChecked(
      json, out, reader, [](float v) { return v >= 0.0f && v <= 1.0f; }, "must be from 0 to 1");
}

void FieldTraits<PositiveVec3>::Read(const nlohmann::json& json, PositiveVec3& out,
                                     FieldReader& reader) {
  Vec3 v(0.0f);
  FieldTraits<Vec3>::Read(json, v, reader);
  // One bad component fails the whole vector: [1, 0, 2] is reported for its zero, with all three
  // shown.
  if (!(v.x > 0.0f && v.y > 0.0f && v.z > 0.0f)) {
    reader.Fail("every size must be greater than 0, got [" + Quoted(v.x) + ", " + Quoted(v.y) +
                ", " + Quoted(v.z) + "]");
  }
  out.value = v;
}

void FieldTraits<PositiveFloat>::Write(const PositiveFloat& v, nlohmann::json& out, FieldWriter&) {
  out = WrittenFloat(v.value);
}

void FieldTraits<NonNegativeFloat>::Write(const NonNegativeFloat& v, nlohmann::json& out,
                                          FieldWriter&) {
  out = WrittenFloat(v.value);
}

void FieldTraits<UnitFloat>::Write(const UnitFloat& v, nlohmann::json& out, FieldWriter&) {
  out = WrittenFloat(v.value);
}

void FieldTraits<PositiveVec3>::Write(const PositiveVec3& v, nlohmann::json& out,
                                      FieldWriter& writer) {
  FieldTraits<Vec3>::Write(v.value, out, writer);
}

}  // namespace rl
