#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace rl {

class Behaviour;
class Scene;
class TypeInfo;

/// The operations that buttons may name in data, per behaviour type. A class offers an
/// operation once, usually next to its behaviour registration:
///   UiActions::Register<GameController>("RestartButtonMenu", &GameController::RestartButtonMenu);
class UiActions {
 public:
  using Invoke = std::function<void(Behaviour&)>;

  template <class T>
  static void Register(const std::string& operation, void (T::*method)()) {
    Add(T::StaticType(), operation, [method](Behaviour& b) { (static_cast<T&>(b).*method)(); });
  }
  static void Add(const TypeInfo& type, const std::string& operation, Invoke invoke);
  /// The operation of `typeName` (or of one of its bases), or null.
  static const Invoke* Find(const std::string& typeName, const std::string& operation,
                            const TypeInfo** foundType = nullptr);
  /// The type registered under `typeName`, or null.
  static const TypeInfo* FindType(const std::string& typeName);
  static std::vector<std::string> OperationsOf(const std::string& typeName);
};

/// A call bound in data: {"target": {"ref": "GameController"}, "type": "GameController",
/// "operation": "RestartButtonMenu"}. The operation is looked up when the file is read, so a
/// misspelt name fails there, naming the file and the field. Without "target" the call goes to
/// the first active behaviour of that type in the scene when the button is clicked, so that
/// prefabs can bind to behaviours of the scene they are placed in.
struct UiAction {
  Ref<Behaviour> target;
  bool findTargetInScene = false;
  std::string typeName;
  std::string operation;
  const TypeInfo* type = nullptr;
  const UiActions::Invoke* invoke = nullptr;

  /// Calls the operation; false when the target is gone or nothing was bound.
  bool Run(const Scene* scene) const;
};

template <>
struct FieldTraits<UiAction> {
  static void Read(const nlohmann::json& value, UiAction& out, FieldReader& reader);
  static void Copy(const UiAction& source, UiAction& target, const CopyMap& map);
  static void Write(const UiAction& value, nlohmann::json& out, FieldWriter& writer);
};

}  // namespace rl
