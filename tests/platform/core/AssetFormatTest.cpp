/*
 * Loads JSON templates through Resources and compares the objects that come out, or the AssetError
 * that is thrown, with what the text says. Behaviour types have to be in the registry before a
 * load names them, so each test registers its types first. Later tests follow a loaded template
 * further: how long the cache keeps it, and what a scene copy of it does. The good and bad samples
 * come from the test data folder, except the out-of-range and deeply nested ones, which are
 * written to a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Probe.h"
#include "platform/core/AssetError.h"
#include "platform/core/BehaviourRegistry.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

// A registry and the Resources that reads it. The registry is declared first because members are
// built in declaration order and Resources takes it in its constructor. The types are registered
// after Resources exists, which is early enough because no load has happened yet.
struct Assets {
  Assets() : resources(RL_TEST_DATA_DIR, registry) {
    registry.Register<Probe>();
    registry.Register<DerivedProbe>();
    registry.Register<AllFields>();
  }
  BehaviourRegistry registry;
  Resources resources;
};

TEST(AssetFormat, ReadsEveryKindOfField) {
  Assets assets;
  auto everything = assets.resources.Load("prefabs/Everything");
  const SceneObject& root = everything->Root();
  EXPECT_EQ(root.Tag(), "Level");
  EXPECT_EQ(root.Layer(), 3);
  EXPECT_EQ(root.GetTransform().LocalPosition(), Vec3(1, 2, 3));
  EXPECT_NEAR(glm::distance(root.GetTransform().Forward(), Vec3(1, 0, 0)), 0.0f, 1e-5f);

  const auto* all = root.GetComponent<AllFields>();
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->count, 7);
  EXPECT_TRUE(all->flag);
  EXPECT_EQ(all->text, "hello");
  EXPECT_EQ(all->offset, Vec3(0.5f, 0, -1));
  // Half a turn takes +Z to -Z. Comparing the turned vector rather than the quaternion accepts
  // both q and -q, which are the same rotation, and the tolerance absorbs rounding from building
  // it.
  EXPECT_NEAR(glm::distance(all->turn * Vec3(0, 0, 1), Vec3(0, 0, -1)), 0.0f, 1e-5f);
  // A channel value of 128 out of 255 becomes about 0.50196, not 0.5.
  EXPECT_NEAR(all->tint.g, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(all->mode, Mode::Busy);
  EXPECT_EQ(all->points, (std::vector<Vec2>{{0, 0}, {1, 2}}));
  const SceneObject* inner = root.FindChild("Inner");
  EXPECT_EQ(all->probe.Get(), inner->GetComponent<DerivedProbe>());  // a derived type fits
  EXPECT_FALSE(inner->ActiveSelf());
  EXPECT_FALSE(inner->GetComponent<Probe>()->Enabled());
  // An ASSERT, because the next line follows the pointer that Root() gives.
  ASSERT_TRUE(all->effect);
  EXPECT_EQ(all->effect.Root()->Name(), "Spark");

  const SceneObject* sparkCopy = root.FindChild("SparkCopy");
  ASSERT_NE(sparkCopy, nullptr);
  EXPECT_EQ(sparkCopy->Tag(), "Effect");
  EXPECT_EQ(sparkCopy->GetComponent<Probe>()->label, "spark");
  EXPECT_EQ(sparkCopy->GetTransform().LocalPosition(), Vec3(0, 5, 0));
}

TEST(AssetFormat, BadDataNamesTheFileTheObjectAndTheField) {
  // The expected parts of one error. Object paths join names with a slash ("A/B"), fields are
  // written as type and field ("Probe.speed"), and a list element adds its index counted from
  // zero, so "points[1]" is the second point. An empty object or field means the fault belongs to
  // none. The problem is matched as a part of the text, the other parts exactly.
  struct Case {
    const char* name;
    const char* object;
    const char* field;
    const char* problem;
  };
  const Case cases[] = {
      {"bad/UnknownType", "A", "behaviours", "unknown behaviour type \"NoSuchThing\""},
      {"bad/UnknownField", "A/B", "Probe.sped", "unknown field"},
      {"bad/WrongType", "A", "Probe.speed", "expected a number"},
      {"bad/DanglingRef", "A", "Probe.target", "reference to nothing"},
      {"bad/EscapingName", "A", "AllFields.effect", "would leave the assets folder"},
      {"bad/ShortVector", "A", "AllFields.points[1]", "expected a list of 2 numbers"},
      {"bad/UnknownEnum", "A", "AllFields.mode",
       "unknown value \"Sleepy\" (expected one of Calm, Busy)"},
      {"bad/MissingBehaviour", "A", "AllFields.probe", "\"A\" has no Probe"},
      {"bad/UnknownKey", "A", "", "unknown key \"colour\""},
      {"bad/NotJson", "", "", "not valid JSON"},
      {"bad/SelfInclude", "", "template", "includes itself"},
      {"bad/Missing", "", "", "no such asset file"},
      {"../outside", "", "", "would leave the assets folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each case, so nothing an earlier load left in a cache can affect this one.
    Assets assets;
    try {
      assets.resources.Load(c.name);
      ADD_FAILURE() << "loaded without an error";
    } catch (const AssetError& e) {
      // The file is reported as the asked name plus ".json", even when no such file exists or the
      // name was refused for leaving the folder.
      EXPECT_EQ(e.file, std::string(c.name) + ".json");
      EXPECT_EQ(e.objectPath, c.object);
      EXPECT_EQ(e.field, c.field);
      EXPECT_NE(e.problem.find(c.problem), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(e.file), std::string::npos);
    }
  }
}

// Numbers a field's type cannot hold are refused with the value, never wrapped or rounded into a
// legal one (2^40 is not layer 0); a number no double holds and nesting that would overflow the
// stack are refused before anything is built.
TEST(AssetFormat, NumbersBeyondTheirFieldAndDeepNestingAreRefusedByName) {
  // Every level opens an object and a list, so 13800 levels nest 27600 deep, far past the limit of
  // 128. The closing brackets are gathered alongside to keep the text well-formed, which leaves
  // the depth as the one reason to refuse it.
  std::string deep = R"({"objects": [)";
  std::string deepEnd;
  for (int i = 0; i < 13800; ++i) {
    deep += R"({"name": "N", "children": [)";
    deepEnd += "]}";
  }
  deep += R"({"name": "Leaf"})" + deepEnd + "]}";
  struct Case {
    const char* name;
    std::string text;
    const char* object;
    const char* field;
    const char* problem;
  };
  // Each number breaks a different limit. Cut to 32 bits, 2147483653 (2^31 + 5) would become
  // -2147483643 and 18446744073709551615 (2^64 - 1) would become -1. 1e300 and 1e39 fit a double
  // but exceed the largest float, about 3.4e38. 1e400 exceeds even a double, about 1.8e308, so the
  // parser fails before there is an object or field to name.
  const Case cases[] = {
      {"Layer", R"({"objects": [{"name": "A", "layer": 1099511627776}]})", "A", "layer",
       "1099511627776 is outside the range of this field (-2147483648 to 2147483647)"},
      {"Count", R"({"objects": [{"name": "A", "behaviours": [{"type": "AllFields",
         "fields": {"count": 2147483653}}]}]})",
       "A", "AllFields.count", "2147483653 is outside the range"},
      {"HugeCount", R"({"objects": [{"name": "A", "behaviours": [{"type": "AllFields",
         "fields": {"count": 18446744073709551615}}]}]})",
       "A", "AllFields.count", "18446744073709551615 is outside the range"},
      {"Speed", R"({"objects": [{"name": "A", "behaviours": [{"type": "Probe",
         "fields": {"speed": 1e300}}]}]})",
       "A", "Probe.speed", "1e+300 is too large"},
      {"Offset", R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})", "A", "position",
       "is too large"},
      {"Overflow", R"({"objects": [{"name": "A", "position": [0, 1e400, 0]}]})", "", "",
       "not valid JSON"},
      {"Deep", deep, "", "", "nest more than 128 deep"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::create_directories(dir.Path() / "bad");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(dir.Path() / "bad" / (std::string(c.name) + ".json")) << c.text;
    BehaviourRegistry registry;
    registry.Register<Probe>();
    registry.Register<AllFields>();
    Resources resources(dir.Path(), registry);
    try {
      resources.Load(std::string("bad/") + c.name);
      ADD_FAILURE() << "loaded without an error";
    } catch (const AssetError& e) {
      EXPECT_EQ(e.file, "bad/" + std::string(c.name) + ".json");
      EXPECT_EQ(e.objectPath, c.object);
      EXPECT_EQ(e.field, c.field);
      EXPECT_NE(e.problem.find(c.problem), std::string::npos) << e.what();
    }
  }
}

TEST(AssetFormat, TemplatesAreCachedUntilNothingHoldsThem) {
  Assets assets;
  {
    auto everything = assets.resources.Load("prefabs/Everything");
    // A second load while the first is held gives the same template, not an equal one.
    EXPECT_EQ(assets.resources.Load("prefabs/Everything"), everything);
    EXPECT_EQ(assets.resources.CachedCount(), 2u);  // it holds the spark it names
    EXPECT_EQ(assets.resources.ReleaseUnused(), 0u);
  }
  // One call has to release both, although the spark becomes free only once the template that
  // names it is gone.
  EXPECT_EQ(assets.resources.ReleaseUnused(), 2u);
  EXPECT_EQ(assets.resources.CachedCount(), 0u);
  EXPECT_TRUE(assets.resources.Exists("prefabs/Spark"));
  EXPECT_FALSE(assets.resources.Exists("prefabs/Nothing"));
  // Exists answers false for a name that climbs out of the folder, where Load throws.
  EXPECT_FALSE(assets.resources.Exists("../data/prefabs/Spark"));
}

TEST(AssetFormat, ACopiedTemplateRunsCreationAndPointsIntoItself) {
  TestEngine t(1.0f / 60.0f, RL_TEST_DATA_DIR);
  t.engine->Registry().Register<Probe>();
  t.engine->Registry().Register<DerivedProbe>();
  t.engine->Registry().Register<AllFields>();
  Scene& scene = t.NewScene();
  auto everything = t.engine->GetResources().Load("prefabs/Everything");
  SceneObject& copy = scene.Instantiate(everything->Root());
  const auto* all = copy.GetComponent<AllFields>();
  // The reference must lead to the copy's own Inner. One still pointing at the template's child
  // would fail here, since the two are different objects.
  EXPECT_EQ(all->probe.Get(), copy.FindChild("Inner")->GetComponent<Probe>());
  // No frame has run yet, so both callbacks came from within Instantiate, creation before
  // enabling.
  EXPECT_EQ(copy.FindChild("SparkCopy")->GetComponent<Probe>()->history,
            (std::vector<std::string>{"create", "enable"}));
  // The inactive child has not been created yet.
  EXPECT_TRUE(copy.FindChild("Inner")->GetComponent<Probe>()->history.empty());
}

}  // namespace
}  // namespace rl::test
