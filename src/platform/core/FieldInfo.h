#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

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

/// One stored field of a behaviour type, with how to read it from data and how to copy it.
struct FieldInfo {
  std::string name;
  std::function<void(Behaviour&, const nlohmann::json&, FieldReader&)> read;
  std::function<void(const Behaviour&, Behaviour&, const CopyMap&)> copy;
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

/// The builder a behaviour's static Describe(FieldList<T>&) fills, listing each field once.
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
        reader.Fail(ToText(v) + " is outside " + ToText(range.min) + " to " + ToText(range.max));
      }
    };
    return *this;
  }

  template <class M>
  FieldList& Field(const char* name, M B::*member) {
    out_.push_back(
        FieldInfo{name,
                  [member](Behaviour& target, const nlohmann::json& value, FieldReader& reader) {
                    FieldTraits<M>::Read(value, static_cast<B&>(target).*member, reader);
                  },
                  [member](const Behaviour& source, Behaviour& target, const CopyMap& map) {
                    FieldTraits<M>::Copy(static_cast<const B&>(source).*member,
                                         static_cast<B&>(target).*member, map);
                  }});
    return *this;
  }

 private:
  template <class M>
  static std::string ToText(M v) {
    std::string text = std::to_string(v);
    if constexpr (std::is_floating_point_v<M>) {
      // to_string's six decimals, without the trailing zeros.
      text.erase(text.find_last_not_of('0') + 1);
      if (text.back() == '.') text.pop_back();
    }
    return text;
  }
  std::vector<FieldInfo>& out_;
};

}  // namespace rl
