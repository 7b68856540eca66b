#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TypeInfo.h"

namespace rl {

/// Maps the behaviour type names used in asset files to their runtime types. Each module offers
/// a Register...Behaviours(BehaviourRegistry&) function; the application calls the ones it uses.
class BehaviourRegistry {
 public:
  template <class T>
  void Register() {
    Add(T::StaticType());
  }
  void Add(const TypeInfo& type) { types_[type.Name()] = &type; }
  const TypeInfo* Find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : it->second;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : types_) names.push_back(name);
    return names;
  }

 private:
  std::map<std::string, const TypeInfo*> types_;
};

}  // namespace rl
