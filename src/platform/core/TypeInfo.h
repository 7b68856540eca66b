#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/FieldInfo.h"

namespace rl {

class Behaviour;

/// The runtime class identifier of a behaviour type: its name, its base, how to make one and
/// which fields it stores. One static instance per class, made by RL_DEFINE_BEHAVIOUR.
class TypeInfo {
 public:
  TypeInfo(std::string name, const TypeInfo* base, Behaviour* (*create)(),
           std::function<void(std::vector<FieldInfo>&)> describe);

  const std::string& Name() const { return name_; }
  const TypeInfo* Base() const { return base_; }
  bool CanCreate() const { return create_ != nullptr; }
  Behaviour* Create() const { return create_(); }

  /// True for this type and every type derived from it.
  bool IsA(const TypeInfo& other) const;

  /// Fields of the base classes first, then this class's own.
  const std::vector<FieldInfo>& Fields() const;
  const FieldInfo* FindField(std::string_view name) const;

  template <class T>
  static TypeInfo Make(const char* name);

 private:
  std::string name_;
  const TypeInfo* base_;
  Behaviour* (*create_)();
  std::function<void(std::vector<FieldInfo>&)> describe_;
  mutable std::vector<FieldInfo> fields_;
  mutable bool fieldsBuilt_ = false;
};

template <class T>
TypeInfo TypeInfo::Make(const char* name) {
  Behaviour* (*create)() = nullptr;
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    create = []() -> Behaviour* { return new T(); };
  }
  std::function<void(std::vector<FieldInfo>&)> describe;
  if constexpr (requires(FieldList<T> & list) { T::Describe(list); }) {
    describe = [](std::vector<FieldInfo>& out) {
      FieldList<T> list(out);
      T::Describe(list);
    };
  }
  const TypeInfo* base = nullptr;
  if constexpr (!std::is_same_v<T, typename T::BaseType>) base = &T::BaseType::StaticType();
  return TypeInfo(name, base, create, std::move(describe));
}

}  // namespace rl

/// Declares a behaviour class's runtime type; put it first in the class body.
#define RL_BEHAVIOUR(Type, Base)                   \
 public:                                           \
  using BaseType = Base;                           \
  static const ::rl::TypeInfo& StaticType();       \
  const ::rl::TypeInfo& GetType() const override { \
    return StaticType();                           \
  }                                                \
                                                   \
 private:

/// Defines the runtime type declared by RL_BEHAVIOUR; put it in the class's .cpp file.
#define RL_DEFINE_BEHAVIOUR(Type)                                         \
  const ::rl::TypeInfo& Type::StaticType() {                              \
    static const ::rl::TypeInfo info = ::rl::TypeInfo::Make<Type>(#Type); \
    return info;                                                          \
  }
