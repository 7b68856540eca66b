/*
 * Checks a behaviour's field against its playable rules and turns kinds, units and numbers into
 * the words that messages use. BrokenRule reports at most one broken rule, and a missing required
 * value comes before a low number.
 */
#include "platform/core/FieldInfo.h"

#include <cmath>

namespace rl {

std::optional<std::string> FieldInfo::BrokenRule(const Behaviour& behaviour) const {
  // The accessor is tested first because calling an empty std::function throws.
  if (description.required && isSet && !isSet(behaviour)) return "not set";
  if (const auto& bound = description.playableMin; bound && number) {
    const double value = number(behaviour);
    // Written so that NaN breaks the rule too.
    const bool kept = bound->inclusive ? value >= bound->value : value > bound->value;
    // With an exclusive bound of 0, a value of 0 gives "must be above 0"; with an inclusive one, 0
    // passes.
    if (!kept) {
      return std::string(bound->inclusive ? "must be at least " : "must be above ") +
             FieldNumberText(bound->value);
    }
  }
  return std::nullopt;
}

std::string_view FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Number:
      return "number";
    case FieldKind::Integer:
      return "int";
    case FieldKind::Boolean:
      return "bool";
    case FieldKind::Text:
      return "string";
    case FieldKind::Vector:
      return "vector";
    case FieldKind::Colour:
      return "colour";
    case FieldKind::Rotation:
      return "rotation";
    case FieldKind::Choice:
      return "enum";
    case FieldKind::List:
      return "list";
    case FieldKind::Reference:
      return "reference";
    case FieldKind::Template:
      return "template";
    case FieldKind::Record:
      return "record";
  }
  // Reached only by a value outside the enumerators; having no default label lets compilers warn
  // when a new kind lacks a case.
  return "record";
}

std::string_view FieldUnitName(FieldUnit unit) {
  switch (unit) {
    case FieldUnit::None:
      return "";
    case FieldUnit::Seconds:
      return "seconds";
    case FieldUnit::SceneUnits:
      return "scene units";
    case FieldUnit::SceneUnitsPerSecond:
      return "scene units per second";
    case FieldUnit::Degrees:
      return "degrees";
    case FieldUnit::DegreesPerSecond:
      return "degrees per second";
    case FieldUnit::Frames:
      return "frames";
    case FieldUnit::Kilograms:
      return "kilograms";
    case FieldUnit::Ratio:
      return "ratio";
  }
  return "";
}

std::string FieldNumberText(double value) {
  // Infinity and NaN have no decimals to trim.
  if (!std::isfinite(value)) return std::to_string(value);
  std::string text = std::to_string(value);
  // to_string's six decimals, without the trailing zeros.
  text.erase(text.find_last_not_of('0') + 1);
  // 0.5 goes from "0.500000" to "0.5", while 100 becomes "100." and loses its point here; the
  // point keeps the trim from eating the zeros of 100.
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace rl
