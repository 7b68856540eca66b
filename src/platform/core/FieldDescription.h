#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

/// What a stored field holds, as level data writes it.
enum class FieldKind {
  Number,     ///< a floating-point number
  Integer,    ///< a whole number
  Boolean,    ///< true or false
  Text,       ///< a string
  Vector,     ///< a list of `components` numbers
  Colour,     ///< [r, g, b], [r, g, b, a] or "#RRGGBB"
  Rotation,   ///< Euler degrees [x, y, z]
  Choice,     ///< one of `choices`, by name
  List,       ///< a list of `element`
  Reference,  ///< {"ref": "path"} to an object or a behaviour of `refersTo`, or null
  Template,   ///< {"template": "prefabs/Name"}, or null
  Record,     ///< an object of keys of its own (a material, a pool item)
};

/// What a number of a field measures, for the people who set it.
enum class FieldUnit {
  None,
  Seconds,
  SceneUnits,
  SceneUnitsPerSecond,
  Degrees,
  DegreesPerSecond,
  Frames,
  Kilograms,
  Ratio,  ///< a share or factor with no unit (0.5 is half)
};

/// The lowest value a number may take, and whether that value itself is allowed.
struct FieldBound {
  double value;
  bool inclusive;
};

/// Everything about one field that an editor offers and a checker tests, beside its name.
struct FieldDescription {
  FieldKind kind = FieldKind::Record;
  FieldUnit unit = FieldUnit::None;
  int components = 0;                ///< a vector's size
  std::vector<std::string> choices;  ///< a choice's names, in their order
  std::string refersTo;              ///< a reference's type: "SceneObject" or a behaviour type
  std::shared_ptr<const FieldDescription> element;  ///< a list's elements
  /// The loader refuses values past these (a cost in time or memory, or a body that explodes).
  std::optional<FieldBound> min;
  std::optional<double> max;
  /// The asset checker reports values below this: the file loads, but the game cannot play it.
  std::optional<FieldBound> playableMin;
  /// The asset checker reports a reference or template left empty.
  bool required = false;
};

/// "number", "int", "bool", "string", "vector", "colour", "rotation", "enum", "list",
/// "reference", "template", "record".
std::string_view FieldKindName(FieldKind kind);
/// "" for none, else "seconds", "scene units", "degrees", ...
std::string_view FieldUnitName(FieldUnit unit);
/// A number as messages write it: no trailing zeros.
std::string FieldNumberText(double value);

}  // namespace rl
