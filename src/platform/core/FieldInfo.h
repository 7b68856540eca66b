#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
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

/// The builder a behaviour's static Describe(FieldList<T>&) fills, listing each field once.
template <class B>
class FieldList {
 public:
  explicit FieldList(std::vector<FieldInfo>& out) : out_(out) {}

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
  std::vector<FieldInfo>& out_;
};

}  // namespace rl
