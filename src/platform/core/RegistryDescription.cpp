/*
 * Builds one JSON document from two sources: the types in the registry, described from their field
 * metadata alone, and the prefab files on disk, each loaded through Resources to see what it
 * holds. A prefab that fails with an AssetError becomes an entry with its problem, so the others
 * are still listed.
 */
#include "platform/core/RegistryDescription.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/AssetError.h"
#include "platform/core/Behaviour.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"

namespace rl {

namespace {

using nlohmann::json;

// Calls itself for the element of a list, so a list of lists nests the same way. The name is left
// to the caller, which is why an element has none.
json DescribeValue(const FieldDescription& d) {
  json out = json::object();
  out["kind"] = FieldKindName(d.kind);
  if (d.unit != FieldUnit::None) out["unit"] = FieldUnitName(d.unit);
  if (d.components > 0) out["components"] = d.components;
  if (!d.choices.empty()) out["choices"] = d.choices;
  if (!d.refersTo.empty()) out["refersTo"] = d.refersTo;
  if (d.element) out["element"] = DescribeValue(*d.element);
  // Tests whether a limit is set and not its value, so a minimum of 0 is still written.
  if (d.min) {
    out["min"] = d.min->value;
    out["minInclusive"] = d.min->inclusive;
  }
  if (d.max) out["max"] = *d.max;
  if (d.playableMin) {
    out["playableMin"] = d.playableMin->value;
    out["playableMinInclusive"] = d.playableMin->inclusive;
  }
  if (d.required) out["required"] = true;
  return out;
}

json DescribeType(const TypeInfo& type) {
  json fields = json::array();
  for (const FieldInfo& field : type.Fields()) {
    json described = {{"name", field.name}};
    described.update(DescribeValue(field.description));
    fields.push_back(std::move(described));
  }
  return {{"name", type.Name()},
          {"base", type.Base() != nullptr ? json(type.Base()->Name()) : json(nullptr)},
          {"creatable", type.CanCreate()},
          {"fields", std::move(fields)}};
}

json DescribePrefab(const std::string& name, Resources& resources) {
  json out = {{"name", name}};
  try {
    const std::shared_ptr<const Template> loaded = resources.Load(name);
    // A set, so a behaviour found on several objects is listed once, and in name order.
    std::set<std::string> holds;
    const std::function<void(const SceneObject&)> visit = [&](const SceneObject& object) {
      for (const auto& behaviour : object.Behaviours()) holds.insert(behaviour->GetType().Name());
      for (const auto& child : object.Children()) visit(*child);
    };
    // Behaviours are gathered from all roots, while the name and tag below come from Root() alone.
    for (const auto& root : loaded->roots) visit(*root);
    out["root"] = loaded->Root().Name();
    out["tag"] = loaded->Root().Tag();
    out["holds"] = holds;
  } catch (const AssetError& e) {
    out["problem"] = e.what();
  }
  return out;
}

}  // namespace

std::string DescribeRegistry(const BehaviourRegistry& registry, Resources& resources) {
  json types = json::array();
  for (const std::string& name : registry.Names())
    types.push_back(DescribeType(*registry.Find(name)));

  namespace fs = std::filesystem;
  std::vector<std::string> names;
  const fs::path folder = resources.AssetsDir() / "prefabs";
  // With an error code, a missing folder gives an empty list instead of an exception, and an error
  // midway ends the walk with the names found so far.
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->path().extension() != ".json") continue;
    // A folder whose own name ends in .json is listed as a name and not searched.
    if (it->is_directory()) it.disable_recursion_pending();
    // The file prefabs/people/Ally.json under the assets folder becomes "prefabs/people/Ally", the
    // form passed to Load.
    names.push_back(
        it->path().lexically_relative(resources.AssetsDir()).replace_extension().generic_string());
  }
  // Directory order is unspecified; sorting keeps the output the same from one machine to the
  // next.
  std::sort(names.begin(), names.end());
  json prefabs = json::array();
  for (const std::string& name : names) prefabs.push_back(DescribePrefab(name, resources));
  // Runs after the loop, when DescribePrefab no longer holds any of the templates it loaded.
  resources.ReleaseUnused();
  return json{{"types", std::move(types)}, {"prefabs", std::move(prefabs)}}.dump();
}

}  // namespace rl
