/*
 * Writes templates to JSON text and reads them back, checking that nothing is lost on the way. A
 * template comes from the test data or from an edited clone, goes through WriteTemplate, and the
 * text is either inspected as JSON or handed back to Resources through Assets::Read. Where the
 * format cannot express something, the tests expect an AssetError that names the file and the
 * field.
 */
#include "platform/core/TemplateWriter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Probe.h"
#include "platform/core/AssetError.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"

namespace rl::test {
namespace {

using nlohmann::json;

// A registry and the resources that use it, fresh for each test, so written assets do not carry
// over.
struct Assets {
  Assets() : resources(RL_TEST_DATA_DIR, registry) {
    registry.Register<Probe>();
    registry.Register<DerivedProbe>();
    registry.Register<AllFields>();
  }
  /// Reads `text` as the asset "written/Copy".
  std::shared_ptr<const Template> Read(const std::string& text) {
    // Replaces the folder on each call, so the asset loaded next comes from the text just given.
    resources.ReplaceFolder("written", {{"written/Copy", AssetText{"Copy.json", text}}});
    return resources.Load("written/Copy");
  }
  // Must stay above the resources, which are constructed with it: members are built in this order
  // and destroyed in reverse.
  BehaviourRegistry registry;
  Resources resources;
};

// Every kind of field is written so that it reads back the same, and an include stays an include
// with only what the file overrode.
TEST(TemplateWriter, WritesEveryKindOfFieldAndKeepsIncludesWithTheirOverrides) {
  Assets assets;
  const auto everything = assets.resources.Load("prefabs/Everything");
  const std::string text = WriteTemplate(*everything, "Everything.json");
  const json written = json::parse(text);
  EXPECT_EQ(written["formatVersion"], kAssetFormatVersion);
  const json& root = written["objects"][0];
  // A copy, so that erasing "turn" below leaves the written document whole.
  json fields = root["behaviours"][0]["fields"];
  ASSERT_TRUE(fields.contains("turn"));  // Euler degrees of its own choosing, read back below
  fields.erase("turn");
  EXPECT_EQ(fields,
            json::parse(R"({"count": 7, "flag": true, "text": "hello", "offset": [0.5, 0, -1],
                            "tint": "#FF800080", "mode": "Busy", "points": [[0, 0], [1, 2]],
                            "probe": {"ref": "Root/Inner"},
                            "effect": {"template": "prefabs/Spark"}})"));
  EXPECT_EQ(root["children"][1], json::parse(R"({"template": "prefabs/Spark", "name": "SparkCopy",
                            "position": [0, 5, 0]})"));
  EXPECT_EQ(root["children"][0]["behaviours"][0],
            json::parse(R"({"type": "DerivedProbe", "enabled": false,
                            "fields": {"extra": [1, 2]}})"))
      << "fields a new behaviour already holds are left out";

  const auto again = assets.Read(text);
  const SceneObject& copy = again->Root();
  EXPECT_EQ(copy.Layer(), 3);
  EXPECT_EQ(copy.GetTransform().LocalScale(), Vec3(2));
  const auto* all = copy.GetComponent<AllFields>();
  ASSERT_NE(all, nullptr);
  // The reference written as the path "Root/Inner" must lead to the component in the tree just
  // read.
  EXPECT_EQ(all->probe.Get(), copy.FindChild("Inner")->GetComponent<DerivedProbe>());
  EXPECT_EQ(all->effect.name, "prefabs/Spark");
  // Different Euler angles can give the same rotation, so the test compares what the rotation does
  // to a vector, not the angles.
  EXPECT_NEAR(glm::distance(all->turn * Vec3(0, 0, 1), Vec3(0, 0, -1)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(copy.GetTransform().Forward(), Vec3(1, 0, 0)), 0.0f, 1e-5f);
  // Writing what was read gives the same text again, so repeated saving does not make a file
  // drift.
  EXPECT_EQ(WriteTemplate(*again, "Copy.json"), text);
}

// What the format cannot say as an include is written in full, never lost; what it cannot say at
// all is an error naming the object and the field.
TEST(TemplateWriter, AChangedIncludeIsWrittenInFullAndAReferenceOutsideIsRefused) {
  Assets assets;
  const auto everything = assets.resources.Load("prefabs/Everything");
  CopyMap map;
  // The loaded template is const, so the edits are made on a clone of its tree.
  const std::unique_ptr<SceneObject> root = CloneHierarchy(everything->Root(), map);
  root->FindChild("SparkCopy")->GetComponent<Probe>()->label = "changed";
  const json written = json::parse(WriteTemplate({root.get()}, "Edited.json"));
  const json& spark = written["objects"][0]["children"][1];
  EXPECT_FALSE(spark.contains("template")) << spark;
  EXPECT_EQ(spark["tag"], "Effect");
  EXPECT_EQ(spark["behaviours"][0]["fields"]["label"], "changed");

  // Stands outside the written tree, so no path in the file could name it.
  SceneObject outside("Elsewhere");
  root->GetComponent<AllFields>()->probe = &outside.AddComponent<Probe>();
  try {
    WriteTemplate({root.get()}, "Edited.json");
    ADD_FAILURE() << "expected an error";
  } catch (const AssetError& e) {
    EXPECT_EQ(e.file, "Edited.json");
    EXPECT_EQ(e.objectPath, "Root");
    EXPECT_EQ(e.field, "AllFields.probe");
  }
}

TEST(TemplateWriter, TheFormatVersionIsReadWhenGivenAndANewerOneIsRefused) {
  struct Case {
    const char* version;  // null: no version, as every file before it
    bool reads;
  };
  // The strings go into the JSON as they stand: the last case becomes a quoted "1", refused for
  // being text although the digit is right.
  for (const Case& c : {Case{nullptr, true}, Case{"1", true}, Case{"2", false}, Case{"0", false},
                        Case{"\"1\"", false}}) {
    SCOPED_TRACE(c.version ? c.version : "none");
    Assets assets;
    const std::string version =
        c.version ? std::string("\"formatVersion\": ") + c.version + ", " : "";
    const std::string text = "{" + version + R"("objects": [{"name": "A"}]})";
    if (c.reads) {
      EXPECT_EQ(assets.Read(text)->Root().Name(), "A");
      continue;
    }
    try {
      assets.Read(text);
      ADD_FAILURE() << "expected an error";
    } catch (const AssetError& e) {
      // The file name that Assets::Read gives to the text.
      EXPECT_EQ(e.file, "Copy.json");
      EXPECT_EQ(e.field, "formatVersion");
    }
  }
}

}  // namespace
}  // namespace rl::test
