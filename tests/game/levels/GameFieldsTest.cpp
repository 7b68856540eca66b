/*
 * Parses the JSON description of the game's fields and compares it with two sources read
 * separately: a freshly filled registry for the types and a walk through the prefabs folder for
 * the prefabs. Counts and lookups cover the whole lists, and a few chosen entries are then
 * compared in full. The result depends on the shipped assets, so adding or renaming a sound or
 * prefab can change what is described.
 */
#include "game/levels/GameFields.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "game/RegisterGame.h"
#include "platform/core/BehaviourRegistry.h"

namespace rl::test {
namespace {

using nlohmann::json;

// Returns a pointer into `list`, which must outlive it, or null when no entry has the name. An
// entry without a "name" makes at() throw.
const json* Named(const json& list, const std::string& name) {
  for (const json& entry : list) {
    if (entry.at("name") == name) return &entry;
  }
  return nullptr;
}

// What the editor offers comes from the registry and the prefab files themselves: every type
// and every prefab is there, fields with what the field list says of them.
TEST(GameFields, DescribeEveryRegisteredTypeAndEveryPrefabAsJson) {
  const json described = json::parse(game::DescribeGameFields(RL_ASSETS_DIR));
  BehaviourRegistry registry;
  game::RegisterGameBehaviours(registry);
  // Equal counts, together with the lookup of each described name below, show that the description
  // neither adds types nor leaves them out.
  ASSERT_EQ(described.at("types").size(), registry.Names().size());
  for (const json& type : described.at("types")) {
    const TypeInfo* info = registry.Find(type.at("name").get<std::string>());
    ASSERT_NE(info, nullptr) << type.at("name");
    EXPECT_EQ(type.at("fields").size(), info->Fields().size()) << type.at("name");
  }

  const json* line = Named(described["types"], "CurvePathController");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->at("base"), "Behaviour");
  EXPECT_TRUE(line->at("creatable"));
  // Whole objects are compared, so a key too many fails as well as a wrong value. `speed` must
  // have no "required" key, and its playable minimum of 0 is not itself allowed.
  EXPECT_EQ(*Named(line->at("fields"), "speed"),
            json::parse(R"({"name": "speed", "kind": "number", "unit": "scene units per second",
                            "playableMin": 0, "playableMinInclusive": false})"));
  EXPECT_EQ(*Named(line->at("fields"), "point1"),
            json::parse(R"({"name": "point1", "kind": "reference", "refersTo": "SceneObject",
                            "required": true})"));
  EXPECT_EQ(*Named(line->at("fields"), "vertexCount"),
            json::parse(R"({"name": "vertexCount", "kind": "int", "min": 1,
                            "minInclusive": true, "max": 1024})"));
  const json* two = Named(described["types"], "AccidentTwoObjects");
  ASSERT_NE(two, nullptr);
  // For a list field, the kind and the type referred to are given for its elements, under
  // "element".
  EXPECT_EQ(Named(two->at("fields"), "objectsToHide")->at("element"),
            json::parse(R"({"kind": "reference", "refersTo": "SceneObject"})"));
  const json* mesh = Named(described["types"], "MeshRenderer");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(Named(mesh->at("fields"), "primitive")->at("choices").front(), "Box");
  // A sound is chosen from the sounds there are, or none.
  const json& footstep =
      *Named(Named(described["types"], "PlayerController")->at("fields"), "footstepSound");
  EXPECT_EQ(footstep.at("kind"), "enum");
  EXPECT_EQ(footstep.at("choices").front(), "");
  const auto& sounds = footstep.at("choices");
  // Looks for one sound by name and not by position, so new sounds do not break the check.
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Footstep"), sounds.end());

  std::size_t prefabFiles = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(RL_ASSETS_DIR) + "/prefabs")) {
    // Adds 1 for a .json file and 0 for anything else, folders included.
    prefabFiles += entry.path().extension() == ".json";
  }
  EXPECT_EQ(described.at("prefabs").size(), prefabFiles);
  for (const json& prefab : described["prefabs"]) {
    // A prefab that cannot be described would still be counted above, so each is also checked for
    // a "problem" entry.
    EXPECT_FALSE(prefab.contains("problem")) << prefab;
  }
  const json* ally = Named(described["prefabs"], "prefabs/people/Ally");
  ASSERT_NE(ally, nullptr);
  EXPECT_EQ(ally->at("root"), "Ally");
  const auto& holds = ally->at("holds");
  EXPECT_NE(std::find(holds.begin(), holds.end(), "AllyController"), holds.end());
}

}  // namespace
}  // namespace rl::test
