#pragma once

// How each kind of stored field is read from asset data and copied with its object.
// Numbers, booleans, strings, vectors, colours, rotations (Euler degrees), enumerations by name,
// lists, references to objects or behaviours in the same file, and references to other templates.

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/FieldInfo.h"
#include "platform/core/Fields.h"
#include "platform/core/JsonText.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/TemplateRef.h"
#include "platform/core/TypeInfo.h"

namespace rl {

class SceneObject;

/// A float as the shortest decimal that reads back as the same float: 0.1f is written 0.1, not
/// 0.100000001490116.
nlohmann::json WrittenFloat(float value);
/// A rotation as the Euler degrees a file gives it, to a ten-thousandth of a degree, so that the
/// rotation read back writes the same again (180, never -180; 0, never -0).
Vec3 WrittenEulerDegrees(const Quat& rotation);

/// Numbers are refused, value and all, when the field's type cannot hold them: a 32-bit field
/// never takes 2^40 as 0, nor a float 1e300 as infinity.
template <class M>
struct FieldTraits<M, std::enable_if_t<std::is_arithmetic_v<M> && !std::is_same_v<M, bool>>> {
  static void Read(const nlohmann::json& value, M& out, FieldReader& reader) {
    if (!value.is_number()) reader.Fail("expected a number, got " + std::string(value.type_name()));
    if constexpr (std::is_integral_v<M>) {
      if (!value.is_number_integer()) {
        reader.Fail("expected a whole number, got " + NumberText(value));
      }
      const std::optional<M> v = IntegerFrom<M>(value);
      if (!v) {
        reader.Fail(NumberText(value) + " is outside the range of this field (" +
                    std::to_string(std::numeric_limits<M>::min()) + " to " +
                    std::to_string(std::numeric_limits<M>::max()) + ")");
      }
      out = *v;
    } else if constexpr (std::is_same_v<M, float>) {
      const std::optional<float> v = FloatFrom(value);
      if (!v) reader.Fail(NumberText(value) + " is too large for this field");
      out = *v;
    } else {
      out = value.get<M>();
    }
  }
  static void Copy(const M& source, M& target, const CopyMap&) { target = source; }
  static void Write(const M& value, nlohmann::json& out, FieldWriter&) {
    if constexpr (std::is_same_v<M, float>) {
      out = WrittenFloat(value);
    } else {
      out = value;
    }
  }
  static void Describe(FieldDescription& d) {
    d.kind = std::is_integral_v<M> ? FieldKind::Integer : FieldKind::Number;
  }
};

template <>
struct FieldTraits<bool> {
  static void Read(const nlohmann::json& value, bool& out, FieldReader& reader) {
    if (!value.is_boolean())
      reader.Fail("expected true or false, got " + std::string(value.type_name()));
    out = value.get<bool>();
  }
  static void Copy(const bool& source, bool& target, const CopyMap&) { target = source; }
  static void Write(const bool& value, nlohmann::json& out, FieldWriter&) { out = value; }
  static void Describe(FieldDescription& d) { d.kind = FieldKind::Boolean; }
};

template <>
struct FieldTraits<std::string> {
  static void Read(const nlohmann::json& value, std::string& out, FieldReader& reader) {
    if (!value.is_string()) reader.Fail("expected a string, got " + std::string(value.type_name()));
    out = value.get<std::string>();
  }
  static void Copy(const std::string& source, std::string& target, const CopyMap&) {
    target = source;
  }
  static void Describe(FieldDescription& d) { d.kind = FieldKind::Text; }
  static void Write(const std::string& value, nlohmann::json& out, FieldWriter&) { out = value; }
};

namespace detail {
inline void ReadFloats(const nlohmann::json& value, float* out, std::size_t count,
                       FieldReader& reader) {
  if (!value.is_array() || value.size() != count) {
    reader.Fail("expected a list of " + std::to_string(count) + " numbers");
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!value[i].is_number())
      reader.Fail("expected a list of " + std::to_string(count) + " numbers");
    const std::optional<float> v = FloatFrom(value[i]);
    if (!v) reader.Fail(NumberText(value[i]) + " is too large for a number of this field");
    out[i] = *v;
  }
}
}  // namespace detail

template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static void Read(const nlohmann::json& value, V& out, FieldReader& reader) {
    detail::ReadFloats(value, &out[0], N, reader);
  }
  static void Copy(const V& source, V& target, const CopyMap&) { target = source; }
  static void Write(const V& value, nlohmann::json& out, FieldWriter&) {
    out = nlohmann::json::array();
    for (int i = 0; i < N; ++i) out.push_back(WrittenFloat(value[i]));
  }
  static void Describe(FieldDescription& d) {
    d.kind = FieldKind::Vector;
    d.components = N;
  }
};

/// Rotations are stored as Euler degrees [x, y, z].
template <>
struct FieldTraits<Quat> {
  static void Read(const nlohmann::json& value, Quat& out, FieldReader& reader) {
    Vec3 degrees;
    detail::ReadFloats(value, &degrees[0], 3, reader);
    out = EulerDegrees(degrees);
  }
  static void Copy(const Quat& source, Quat& target, const CopyMap&) { target = source; }
  static void Write(const Quat& value, nlohmann::json& out, FieldWriter& writer) {
    FieldTraits<Vec3>::Write(WrittenEulerDegrees(value), out, writer);
  }
  static void Describe(FieldDescription& d) {
    d.kind = FieldKind::Rotation;
    d.unit = FieldUnit::Degrees;
  }
};

/// Colours are [r, g, b] or [r, g, b, a] from 0 to 1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> {
  static void Read(const nlohmann::json& value, Color& out, FieldReader& reader);
  static void Copy(const Color& source, Color& target, const CopyMap&) { target = source; }
  /// As "#RRGGBB" (or "#RRGGBBAA") when that holds it exactly, else as a list.
  static void Write(const Color& value, nlohmann::json& out, FieldWriter&);
  static void Describe(FieldDescription& d) { d.kind = FieldKind::Colour; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const nlohmann::json& value, E& out, FieldReader& reader) {
    if (!value.is_string()) reader.Fail("expected the name of a value");
    const std::string name = value.get<std::string>();
    std::string known;
    for (const auto& [entryName, entryValue] : EnumNames<E>::entries) {
      if (name == entryName) {
        out = entryValue;
        return;
      }
      known += known.empty() ? entryName : std::string(", ") + entryName;
    }
    reader.Fail("unknown value \"" + name + "\" (expected one of " + known + ")");
  }
  static void Copy(const E& source, E& target, const CopyMap&) { target = source; }
  static void Write(const E& value, nlohmann::json& out, FieldWriter&) {
    out = nullptr;
    for (const auto& [entryName, entryValue] : EnumNames<E>::entries) {
      if (entryValue == value) {
        out = entryName;
        return;
      }
    }
  }
  static void Describe(FieldDescription& d) {
    d.kind = FieldKind::Choice;
    for (const auto& entry : EnumNames<E>::entries) d.choices.emplace_back(entry.first);
  }
};

template <class M>
struct FieldTraits<std::vector<M>> {
  static void Read(const nlohmann::json& value, std::vector<M>& out, FieldReader& reader) {
    if (!value.is_array()) reader.Fail("expected a list");
    out.clear();
    out.reserve(value.size());  // deferred references point into the elements: no regrowth
    for (std::size_t i = 0; i < value.size(); ++i) {
      reader.PushIndex(i);
      out.emplace_back();
      FieldTraits<M>::Read(value[i], out.back(), reader);
      reader.PopIndex();
    }
  }
  static void Copy(const std::vector<M>& source, std::vector<M>& target, const CopyMap& map) {
    target.resize(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) FieldTraits<M>::Copy(source[i], target[i], map);
  }
  static void Write(const std::vector<M>& value, nlohmann::json& out, FieldWriter& writer) {
    out = nlohmann::json::array();
    for (const M& element : value) {
      nlohmann::json written;
      FieldTraits<M>::Write(element, written, writer);
      out.push_back(std::move(written));
    }
  }
  static void Describe(FieldDescription& d) {
    d.kind = FieldKind::List;
    d.element = std::make_shared<const FieldDescription>(DescribeFieldType<M>());
  }
};

/// A reference is {"ref": "Child/Grandchild"}, a path from the file's top object ("" is the top
/// object itself), or null. A reference to a behaviour type takes the first one on that object.
template <class T>
struct FieldTraits<Ref<T>> {
  static void Read(const nlohmann::json& value, Ref<T>& out, FieldReader& reader) {
    out = nullptr;
    if (value.is_null()) return;
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string()) {
      reader.Fail("expected a reference {\"ref\": \"path/to/object\"} or null");
    }
    const TypeInfo* type = nullptr;
    if constexpr (!std::is_same_v<T, SceneObject>) type = &T::StaticType();
    Ref<T>* slot = &out;
    reader.DeferReference(value["ref"].get<std::string>(), type,
                          [slot](Object* object) { *slot = Ref<T>(static_cast<T*>(object)); });
  }
  static void Copy(const Ref<T>& source, Ref<T>& target, const CopyMap& map) {
    target = Ref<T>(static_cast<T*>(map.Remap(source.Get())));
  }
  static bool IsSet(const Ref<T>& value) { return static_cast<bool>(value); }
  static void Write(const Ref<T>& value, nlohmann::json& out, FieldWriter& writer) {
    out = nullptr;
    if (const T* object = value.Get()) out = {{"ref", writer.PathOf(*object)}};
  }
  static void Describe(FieldDescription& d) {
    d.kind = FieldKind::Reference;
    if constexpr (std::is_same_v<T, SceneObject>) {
      d.refersTo = "SceneObject";
    } else {
      d.refersTo = T::StaticType().Name();
    }
  }
};

/// A template reference is {"template": "prefabs/Name"} or null.
template <>
struct FieldTraits<TemplateRef> {
  static void Read(const nlohmann::json& value, TemplateRef& out, FieldReader& reader);
  static void Copy(const TemplateRef& source, TemplateRef& target, const CopyMap&) {
    target = source;
  }
  static bool IsSet(const TemplateRef& value) { return static_cast<bool>(value); }
  static void Write(const TemplateRef& value, nlohmann::json& out, FieldWriter&) {
    out = nullptr;
    if (!value.name.empty()) out = {{"template", value.name}};
  }
  static void Describe(FieldDescription& d) { d.kind = FieldKind::Template; }
};

}  // namespace rl
