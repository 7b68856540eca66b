/*
 * Keeps one table of the operations that types offer by name, and reads, writes, copies and runs
 * the actions bound to them. An operation has to be added before an action naming it is read,
 * because Read looks the names up at once and keeps a pointer to the stored callable, which Run
 * calls without another lookup. The target comes either from a reference handed to the reader for
 * resolving or from a search of the scene at each run.
 */
#include "platform/ui/UiAction.h"

#include <map>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"

namespace rl {

namespace {

struct TypeActions {
  const TypeInfo* type = nullptr;
  std::map<std::string, UiActions::Invoke> operations;
};

// By type name. std::map keeps its nodes in place, so pointers to an Invoke stay valid when
// other operations are registered later.
std::map<std::string, TypeActions>& Table() {
  static std::map<std::string, TypeActions> table;
  return table;
}

}  // namespace

void UiActions::Add(const TypeInfo& type, const std::string& operation, Invoke invoke) {
  TypeActions& entry = Table()[type.Name()];
  entry.type = &type;
  // Adding a name again replaces the callable in the same node, so actions already bound to it run
  // the new one.
  entry.operations[operation] = std::move(invoke);
}

const UiActions::Invoke* UiActions::Find(const std::string& typeName, const std::string& operation,
                                         const TypeInfo** foundType) {
  auto it = Table().find(typeName);
  if (it == Table().end()) return nullptr;
  // Set before the operation is looked up, so a caller can tell an unknown type (left null) from a
  // known type without that operation.
  if (foundType) *foundType = it->second.type;
  // An operation a base class offers is offered by its derived classes too.
  for (const TypeInfo* type = it->second.type; type != nullptr; type = type->Base()) {
    auto entry = Table().find(type->Name());
    // A base with no entry is passed over and the climb goes on to its own base.
    if (entry == Table().end()) continue;
    auto op = entry->second.operations.find(operation);
    // The nearest type wins, so a derived class's operation hides one of the same name in a base.
    if (op != entry->second.operations.end()) return &op->second;
  }
  return nullptr;
}

const TypeInfo* UiActions::FindType(const std::string& typeName) {
  auto it = Table().find(typeName);
  return it == Table().end() ? nullptr : it->second.type;
}

std::vector<std::string> UiActions::OperationsOf(const std::string& typeName) {
  std::vector<std::string> names;
  const TypeInfo* type = FindType(typeName);
  for (; type != nullptr; type = type->Base()) {
    auto entry = Table().find(type->Name());
    if (entry == Table().end()) continue;
    // Names come from the type itself first and then its bases, sorted within each; a name that
    // both offer appears twice.
    for (const auto& [name, invoke] : entry->second.operations) names.push_back(name);
  }
  return names;
}

bool UiAction::Run(const Scene* scene) const {
  Behaviour* behaviour = target.Get();
  // The object found is not stored in target, so each run searches again. An action bound to a
  // definite target never falls back to this search.
  if (behaviour == nullptr && findTargetInScene && scene != nullptr && type != nullptr) {
    behaviour = scene->FindObjectOfType(*type);
  }
  if (behaviour == nullptr || invoke == nullptr) return false;
  (*invoke)(*behaviour);
  return true;
}

void FieldTraits<UiAction>::Read(const nlohmann::json& value, UiAction& out, FieldReader& reader) {
  const char* shape =
      "expected {\"target\": {\"ref\": \"path\"}, \"type\": \"TypeName\", \"operation\": \"Name\"}";
  if (!value.is_object()) reader.Fail(shape);
  if (!value.contains("type") || !value["type"].is_string())
    reader.Fail(std::string(shape) + ": \"type\" is missing");
  if (!value.contains("operation") || !value["operation"].is_string()) {
    reader.Fail(std::string(shape) + ": \"operation\" is missing");
  }
  const bool hasTarget = value.contains("target");
  if (hasTarget && (!value["target"].is_object() || !value["target"].contains("ref") ||
                    !value["target"]["ref"].is_string())) {
    reader.Fail(std::string(shape) + ": \"target\" must be a reference");
  }
  out.typeName = value["type"].get<std::string>();
  out.operation = value["operation"].get<std::string>();
  const TypeInfo* type = nullptr;
  out.invoke = UiActions::Find(out.typeName, out.operation, &type);
  if (type == nullptr) reader.Fail("type \"" + out.typeName + "\" offers no operations to buttons");
  if (out.invoke == nullptr) {
    std::string known;
    for (const std::string& name : UiActions::OperationsOf(out.typeName)) {
      known += known.empty() ? name : ", " + name;
    }
    reader.Fail("type \"" + out.typeName + "\" has no operation \"" + out.operation +
                "\" (it has " + known + ")");
  }
  out.type = type;
  out.target = nullptr;
  // Leaving out "target" is how the data asks for a search by type.
  out.findTargetInScene = !hasTarget;
  if (!hasTarget) return;
  // The callback writes through this pointer and may run after Read returns, so `out` must stay at
  // the same address until then; a vector that reallocates in between would break it.
  Ref<Behaviour>* slot = &out.target;
  reader.DeferReference(value["target"]["ref"].get<std::string>(), type, [slot](Object* object) {
    *slot = Ref<Behaviour>(static_cast<Behaviour*>(object));
  });
}

void FieldTraits<UiAction>::Write(const UiAction& value, nlohmann::json& out, FieldWriter& writer) {
  out = {{"type", value.typeName}, {"operation", value.operation}};
  // With no target the key is left out, and reading the result back turns the scene search on.
  if (const Behaviour* target = value.target.Get()) {
    out["target"] = {{"ref", writer.PathOf(*target)}};
  }
}

void FieldTraits<UiAction>::Copy(const UiAction& source, UiAction& target, const CopyMap& map) {
  target.typeName = source.typeName;
  target.operation = source.operation;
  target.invoke = source.invoke;
  target.type = source.type;
  target.findTargetInScene = source.findTargetInScene;
  // The target alone goes through the map; the invoke and type pointers refer to shared
  // registrations and are copied as they are.
  target.target = Ref<Behaviour>(static_cast<Behaviour*>(map.Remap(source.target.Get())));
}

}  // namespace rl
