#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/FieldDescription.h"

namespace rl {

class Behaviour;
class Object;
class TypeInfo;
struct Template;

/// Where the object graph of a copy maps each source object and behaviour to its clone, so that
/// references inside the copied hierarchy point into the copy and references outside stay.
class CopyMap {
 public:
  void Add(const Object* source, Object* clone) { map_[source] = clone; }
  Object* Remap(Object* source) const {
    auto it = map_.find(source);
    return it == map_.end() ? source : it->second;
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

/// What a field's reader may ask of the asset loader. Failures name the file, the object path and
/// the field; Fail never returns.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  [[noreturn]] virtual void Fail(const std::string& what) = 0;
  /// References are resolved once the whole file is built; `type` is null for a scene object.
  virtual void DeferReference(const std::string& path, const TypeInfo* type,
                              std::function<void(Object*)> assign) = 0;
  virtual std::shared_ptr<const Template> LoadTemplate(const std::string& name) = 0;
  /// Names the list element being read, for error messages.
  virtual void PushIndex(std::size_t index) = 0;
  virtual void PopIndex() = 0;
};

/// What a field's writer may ask of the level writer.
class FieldWriter {
 public:
  virtual ~FieldWriter() = default;
  /// The path, from the top level of what is written, of the object a reference points to (of
  /// its object, for a behaviour). Throws AssetError when the format cannot name it.
  virtual std::string PathOf(const Object& object) = 0;
};

/// One stored field of a behaviour type: how to read it from data, write it back and copy it,
/// and what it is.
struct FieldInfo {
  std::string name;
  std::function<void(Behaviour&, const nlohmann::json&, FieldReader&)> read;
  std::function<void(const Behaviour&, Behaviour&, const CopyMap&)> copy;
  /// Puts the value into `out` as the file writes it, so that `read` gives it back.
  std::function<void(const Behaviour&, nlohmann::json& out, FieldWriter&)> write;
  FieldDescription description;
  /// A number field's value, for the rules of its description; empty for other kinds.
  std::function<double(const Behaviour&)> number;
  /// Whether a reference or template field is set; empty for other kinds.
  std::function<bool(const Behaviour&)> isSet;

  /// What the behaviour's value breaks of the field's playable rules ("not set", "must be above
  /// 0"), in the words the asset checker reports; none when it keeps them.
  std::optional<std::string> BrokenRule(const Behaviour& behaviour) const;
};

/// How one C++ type is read from data and copied; specialised in FieldTraits.h.
template <class M, class Enable = void>
struct FieldTraits;

/// The values a stored number may take, both ends included. Level data past them is refused
/// with the value, where a large one would cost the game time or memory.
template <class M>
struct FieldRange {
  M min;
  M max;
};

/// What a field type is, as its traits describe it; a type whose traits say nothing is a record.
template <class M>
FieldDescription DescribeFieldType() {
  FieldDescription description;
  if constexpr (requires(FieldDescription & d) { FieldTraits<M>::Describe(d); }) {
    FieldTraits<M>::Describe(description);
  }
  return description;
}

/// The builder a behaviour's static Describe(FieldList<T>&) fills, listing each field once.
/// What follows a field (`Unit`, `Above`, `AtLeast`, `Required`) describes that field.
template <class B>
class FieldList {
 public:
  explicit FieldList(std::vector<FieldInfo>& out) : out_(out) {}

  /// A number field whose values must lie in `range`.
  template <class M>
  FieldList& Field(const char* name, M B::*member, FieldRange<M> range) {
    Field(name, member);
    auto read = std::move(out_.back().read);
    out_.back().read = [member, range, read = std::move(read)](
                           Behaviour& target, const nlohmann::json& value, FieldReader& reader) {
      read(target, value, reader);
      const M v = static_cast<B&>(target).*member;
      if (v < range.min || v > range.max) {
        reader.Fail(FieldNumberText(static_cast<double>(v)) + " is outside " +
                    FieldNumberText(static_cast<double>(range.min)) + " to " +
                    FieldNumberText(static_cast<double>(range.max)));
      }
    };
    out_.back().description.min = FieldBound{static_cast<double>(range.min), true};
    out_.back().description.max = static_cast<double>(range.max);
    return *this;
  }

  template <class M>
  FieldList& Field(const char* name, M B::*member) {
    FieldInfo field{name,
                    [member](Behaviour& target, const nlohmann::json& value, FieldReader& reader) {
                      FieldTraits<M>::Read(value, static_cast<B&>(target).*member, reader);
                    },
                    [member](const Behaviour& source, Behaviour& target, const CopyMap& map) {
                      FieldTraits<M>::Copy(static_cast<const B&>(source).*member,
                                           static_cast<B&>(target).*member, map);
                    },
                    [member](const Behaviour& source, nlohmann::json& out, FieldWriter& writer) {
                      FieldTraits<M>::Write(static_cast<const B&>(source).*member, out, writer);
                    },
                    DescribeFieldType<M>(),
                    {},
                    {}};
    if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) {
      field.number = [member](const Behaviour& b) {
        return static_cast<double>(static_cast<const B&>(b).*member);
      };
    }
    if constexpr (requires(const M& v) { FieldTraits<M>::IsSet(v); }) {
      field.isSet = [member](const Behaviour& b) {
        return FieldTraits<M>::IsSet(static_cast<const B&>(b).*member);
      };
    }
    out_.push_back(std::move(field));
    return *this;
  }

  /// What the last field's numbers measure.
  FieldList& Unit(FieldUnit unit) {
    Last().description.unit = unit;
    return *this;
  }
  /// The game cannot play the last field's value unless it is above `bound`.
  FieldList& Above(double bound) { return PlayableMin(FieldBound{bound, false}); }
  /// The game cannot play the last field's value unless it is `bound` or more.
  FieldList& AtLeast(double bound) { return PlayableMin(FieldBound{bound, true}); }
  /// The game cannot play the last field (a reference or template) left empty.
  FieldList& Required() {
    RL_ASSERT(Last().isSet, "only a reference or a template can be required");
    Last().description.required = true;
    return *this;
  }

 private:
  FieldInfo& Last() {
    RL_ASSERT(!out_.empty(), "a field's description follows the field");
    return out_.back();
  }
  FieldList& PlayableMin(FieldBound bound) {
    RL_ASSERT(Last().number, "only a number field has a lowest playable value");
    Last().description.playableMin = bound;
    return *this;
  }
  std::vector<FieldInfo>& out_;
};

}  // namespace rl
