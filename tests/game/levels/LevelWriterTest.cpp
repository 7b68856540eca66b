// Every shipped level read, written back and read again: the same objects, the same includes.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/RegisterGame.h"
#include "game/levels/LevelText.h"
#include "platform/core/AssetError.h"
#include "platform/core/Behaviour.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TemplateWriter.h"

namespace rl::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Stops at the first missing number, as LevelManager's own count does, so a file beyond a gap gets
// no test case.
std::vector<int> ShippedLevels() {
  std::vector<int> levels;
  for (int n = 1; fs::exists(fs::path(RL_ASSETS_DIR) / "levels" /
                             ("AccidentLevel" + std::to_string(n) + ".json"));
       ++n) {
    levels.push_back(n);
  }
  return levels;
}

/// References as paths from the top object, as the file names them.
class Paths final : public FieldWriter {
 public:
  // A behaviour is named by the path of the object that owns it, so two behaviours on one object
  // give the same path. Any other kind of Object makes the reference cast throw std::bad_cast.
  std::string PathOf(const Object& target) override {
    const SceneObject* object = dynamic_cast<const SceneObject*>(&target);
    if (object == nullptr) object = &dynamic_cast<const Behaviour&>(target).Owner();
    std::string path;
    // Climbs to the top and puts each parent's name in front: Pad under Zone under Level becomes
    // "Level/Zone/Pad".
    for (const SceneObject* o = object; o != nullptr; o = o->Parent())
      path = path.empty() ? o->Name() : o->Name() + "/" + path;
    return path;
  }
};

// Compares JSON values loosely where writing may change the form but not the meaning. Numbers come
// before the type check because an integer 1 and a floating 1.0 have different JSON types, yet
// must match.
bool Near(const json& a, const json& b) {
  if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) < 1e-4;
  // Colour strings may differ in case, so "#ff8000" equals "#FF8000"; other strings fall through
  // to the exact comparison at the end.
  if (a.is_string() && b.is_string() && a.get<std::string>().starts_with("#")) {
    std::string x = a, y = b;
    for (char& c : x) c = static_cast<char>(std::toupper(c));
    for (char& c : y) c = static_cast<char>(std::toupper(c));
    return x == y;
  }
  // Equal sizes keep b[i] in bounds in the array loop. For objects they also catch a key that only
  // `b` has, since the loop there visits just the keys of `a`.
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!Near(a[i], b[i])) return false;
    }
    return true;
  }
  if (a.is_object()) {
    for (const auto& [key, value] : a.items()) {
      // The test for the key must come first: operator[] on a const json object is undefined for a
      // key it lacks.
      if (!b.contains(key) || !Near(value, b[key])) return false;
    }
    return true;
  }
  return a == b;
}

// Uses the field's own write function with Paths to name references, so a reference in one loaded
// tree can be compared with its counterpart in another; the pointers themselves would differ.
json FieldValue(const FieldInfo& field, const Behaviour& behaviour) {
  Paths paths;
  json value;
  field.write(behaviour, value, paths);
  return value;
}

// Walks both trees in step. A failed ASSERT ends only the call it is in, which guards the indexing
// below it while the object's siblings are still compared.
void ExpectSameObjects(const SceneObject& a, const SceneObject& b, const std::string& path) {
  SCOPED_TRACE(path);
  EXPECT_EQ(a.Name(), b.Name());
  EXPECT_EQ(a.Tag(), b.Tag());
  EXPECT_EQ(a.Layer(), b.Layer());
  EXPECT_EQ(a.ActiveSelf(), b.ActiveSelf());
  const Transform& at = a.GetTransform();
  const Transform& bt = b.GetTransform();
  EXPECT_EQ(at.LocalPosition(), bt.LocalPosition());
  EXPECT_EQ(at.LocalScale(), bt.LocalScale());
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped; a result near 1 means equal. Position and scale, by contrast, must come back exactly.
  EXPECT_NEAR(std::abs(glm::dot(at.LocalRotation(), bt.LocalRotation())), 1.0f, 1e-5f);
  ASSERT_EQ(a.Behaviours().size(), b.Behaviours().size());
  for (std::size_t i = 0; i < a.Behaviours().size(); ++i) {
    const Behaviour& x = *a.Behaviours()[i];
    const Behaviour& y = *b.Behaviours()[i];
    // Both trees are built from one registry, so equal types share one type object. The loop below
    // relies on this, as it reads the fields of x's type from `y` too.
    ASSERT_EQ(&x.GetType(), &y.GetType());
    EXPECT_EQ(x.Enabled(), y.Enabled());
    for (const FieldInfo& field : x.GetType().Fields()) {
      EXPECT_TRUE(Near(FieldValue(field, x), FieldValue(field, y)))
          << x.GetType().Name() << "." << field.name << ": " << FieldValue(field, x) << " became "
          << FieldValue(field, y);
    }
  }
  ASSERT_EQ(a.Children().size(), b.Children().size());
  for (std::size_t i = 0; i < a.Children().size(); ++i) {
    ExpectSameObjects(*a.Children()[i], *b.Children()[i], path + "/" + a.Children()[i]->Name());
  }
}

/// The file's own objects beside the written ones: each include is written as that include, and
/// each value the file gives a field is written, unless it is what a new behaviour holds.
void ExpectTheFilesDataKept(const json& file, const json& written, const SceneObject& loaded,
                            const std::string& path) {
  SCOPED_TRACE(path);
  EXPECT_EQ(file.value("template", ""), written.value("template", ""));
  // Left out, a value is the template's or a new object's: the objects read back say which.
  for (const char* key : {"name", "position", "scale", "tag", "layer", "active"}) {
    if (file.contains(key) && written.contains(key)) {
      EXPECT_TRUE(Near(file[key], written[key])) << key;
    }
  }
  const json noList = json::array();
  const json& behaviours = file.value("behaviours", noList);
  const json& writtenBehaviours = written.value("behaviours", noList);
  ASSERT_EQ(behaviours.size(), writtenBehaviours.size());
  // Behaviours from an included template come first and the file's own follow. If the template
  // brings 3 and the file adds 2, `loaded` has 5, `own` is 3, and the file's are numbers 3 and 4.
  const std::size_t own = loaded.Behaviours().size() - behaviours.size();
  for (std::size_t i = 0; i < behaviours.size(); ++i) {
    const Behaviour& behaviour = *loaded.Behaviours()[own + i];
    // Holds the type's default values, against which a field left out of the written text is
    // judged.
    const std::unique_ptr<Behaviour> fresh(behaviour.GetType().Create());
    const json noFields = json::object();
    const json& writtenFields = writtenBehaviours[i].value("fields", noFields);
    const json fileFields = behaviours[i].value("fields", noFields);
    for (const auto& [name, value] : fileFields.items()) {
      const FieldInfo* field = behaviour.GetType().FindField(name);
      ASSERT_NE(field, nullptr) << name;
      const FieldKind kind = field->description.kind;
      if (kind == FieldKind::Rotation || kind == FieldKind::Colour || kind == FieldKind::Record)
        continue;  // written in a form of its own; compared through the loaded objects
      if (writtenFields.contains(name)) {
        EXPECT_TRUE(Near(value, writtenFields[name]))
            << name << ": " << value << " written as " << writtenFields[name];
      } else {
        EXPECT_TRUE(Near(value, FieldValue(*field, *fresh)))
            << name << " was dropped: " << value << " against a new one's "
            << FieldValue(*field, *fresh);
      }
    }
  }
  const json& children = file.value("children", noList);
  const json& writtenChildren = written.value("children", noList);
  ASSERT_EQ(children.size(), writtenChildren.size());
  // Children are offset the same way as behaviours: those of the template stand before the ones
  // the file lists.
  const std::size_t ownChildren = loaded.Children().size() - children.size();
  for (std::size_t i = 0; i < children.size(); ++i) {
    ExpectTheFilesDataKept(children[i], writtenChildren[i], *loaded.Children()[ownChildren + i],
                           path + "/" + children[i].value("name", "?"));
  }
}

class ShippedLevelWriting : public ::testing::TestWithParam<int> {};

// Checks the round trip twice over: the loaded objects against each other, then the JSON of the
// file against the JSON written. The second is needed because an include written out as plain
// objects would load to the same tree.
TEST_P(ShippedLevelWriting, ReadWrittenAndReadAgainGivesTheSameObjectsAndIncludes) {
  const std::string name = "levels/AccidentLevel" + std::to_string(GetParam());
  BehaviourRegistry registry;
  game::RegisterGameBehaviours(registry);
  Resources shipped(RL_ASSETS_DIR, registry);
  const std::shared_ptr<const Template> loaded = shipped.Load(name);
  const std::string text = WriteTemplate(*loaded, name + ".json");

  Resources again(RL_ASSETS_DIR, registry);
  // Puts the written text in the place of the levels folder for this second Resources. The prefabs
  // that the level includes are still read from the assets folder.
  again.ReplaceFolder("levels", {{name, AssetText{"written.json", text}}});
  const std::shared_ptr<const Template> reread = again.Load(name);
  ASSERT_EQ(loaded->roots.size(), reread->roots.size());
  ExpectSameObjects(loaded->Root(), reread->Root(), loaded->Root().Name());

  std::ifstream in(fs::path(RL_ASSETS_DIR) / (name + ".json"));
  const json file = json::parse(in);
  const json written = json::parse(text);
  EXPECT_EQ(written.at("formatVersion"), kAssetFormatVersion);
  ASSERT_EQ(written.at("objects").size(), file.at("objects").size());
  ExpectTheFilesDataKept(file["objects"][0], written["objects"][0], loaded->Root(),
                         loaded->Root().Name());
  // Written once more, the text is the same: nothing drifts from one save to the next.
  EXPECT_EQ(WriteTemplate(*reread, name + ".json"), text);
}

// GoogleTest uses this as the last part of the test's name, where it must be unique and may hold
// no spaces or punctuation marks such as dots.
std::string LevelName(const ::testing::TestParamInfo<int>& level) {
  return "AccidentLevel" + std::to_string(level.param);
}

INSTANTIATE_TEST_SUITE_P(EveryShippedLevel, ShippedLevelWriting,
                         ::testing::ValuesIn(ShippedLevels()), LevelName);

// The editor's way in: a level's text rewritten gives the assets' format, and a damaged one is
// refused naming it.
TEST(RewriteLevel, GivesTheAssetsFormatOrNamesTheFileAtFault) {
  // The input has no formatVersion, a lowercase colour and an include without a name. The expected
  // result has all three in the written form: version 1, "#FF8000", and the name "Ally".
  const std::string level = R"({"objects": [{"name": "L", "children": [
      {"name": "Sun", "behaviours": [{"type": "Light", "fields": {"color": "#ff8000"}}]},
      {"template": "prefabs/people/Ally", "position": [1, 0, 2]}]}]})";
  const json written = json::parse(game::RewriteLevel(level, "Mine.json", RL_ASSETS_DIR));
  // Both sides are compared as parsed JSON, so key order and white space play no part.
  EXPECT_EQ(written, json::parse(R"({"formatVersion": 1, "objects": [{"name": "L", "children": [
      {"name": "Sun", "behaviours": [{"type": "Light", "fields": {"color": "#FF8000"}}]},
      {"template": "prefabs/people/Ally", "name": "Ally", "position": [1, 0, 2]}]}]})"));
  try {
    // Layer 99 has to be refused. The error must carry the file name passed in with the text and
    // the field at fault, and returning normally counts as a failure.
    game::RewriteLevel(R"({"objects": [{"name": "L", "layer": 99}]})", "Mine.json", RL_ASSETS_DIR);
    ADD_FAILURE() << "expected an error";
  } catch (const AssetError& e) {
    EXPECT_EQ(e.file, "Mine.json");
    EXPECT_EQ(e.field, "layer");
  }
}

}  // namespace
}  // namespace rl::test
