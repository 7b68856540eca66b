/*
 * Exercises how LevelManager counts templates, picks a level number, swaps one live instance for
 * the next and refuses templates it can't use. Tests run it over the test data folder or a
 * temporary one from GeneratedLevels, put the recorded progress in the static
 * GameController::PlayerData, and read the chosen template back from the live instance's name. A
 * replaced instance stays in the scene until the end of a frame, so the tests step frames between
 * loads.
 */
#include "game/levels/LevelManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "game/RegisterGame.h"
#include "game/accidents/AccidentController.h"
#include "game/accidents/AccidentTrigger.h"
#include "game/flow/GameController.h"
#include "game/levels/CameraController.h"
#include "game/path/CurvePathController.h"
#include "game/people/AllyManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

using game::GameController;
using game::LevelManager;

/// A scene holding only the level loader, over a folder of level templates.
struct LevelFixture {
  // Adding LevelManager to an active object makes it count the templates at once, so the behaviour
  // types are registered first, and maxExistingLevelTemplate can be read as soon as the fixture is
  // built.
  explicit LevelFixture(std::filesystem::path assets = RL_TEST_DATA_DIR,
                        float frameSeconds = 1.0f / 60.0f)
      : t(frameSeconds, assets) {
    game::RegisterGameBehaviours(t.engine->Registry());
    // PlayerData is static and outlives the fixture. Clearing it here and again in the destructor
    // keeps one test's recorded level out of the next.
    GameController::PlayerData.reset();
    levels = &t.NewScene("Game").CreateObject("Levels").AddComponent<LevelManager>();
  }
  ~LevelFixture() { GameController::PlayerData.reset(); }

  /// The number in the live instance's name, "AccidentLevel7" → 7.
  int LiveTemplate() const {
    // Call this only with a level loaded, since the instance is used without a null check.
    // Everything after the 13 letters of the prefix is parsed, so two-digit numbers work too.
    const std::string& name = levels->CurrentLevelInstance()->Name();
    return std::stoi(name.substr(std::string("AccidentLevel").size()));
  }

  // The scene that holds `levels` lives in this engine, so the pointer below is good only as long
  // as the fixture.
  TestEngine t;
  LevelManager* levels = nullptr;
};

/// A temporary assets folder with copies of the first fixture level as templates 1..count.
struct GeneratedLevels {
  explicit GeneratedLevels(int count) {
    std::filesystem::create_directories(dir.Path() / "levels");
    for (int n = 1; n <= count; ++n) {
      // The copies are identical inside, so the number LiveTemplate reads from an instance can
      // only come from the name of the file.
      std::filesystem::copy_file(
          std::string(RL_TEST_DATA_DIR) + "/levels/AccidentLevel2.json",
          dir.Path() / "levels" / ("AccidentLevel" + std::to_string(n) + ".json"));
    }
  }
  // Declare a GeneratedLevels before the LevelFixture that reads it: locals are destroyed in
  // reverse order, so the folder then outlasts the engine.
  TempDir dir;
};

// Template 4 is absent, so the count ends at 3 although file 5 exists, and one log line says so.
TEST(LevelManager, CountsTemplatesUpToTheFirstGapAndReleasesWhatItProbed) {
  // This engine serves only to catch the message. The capture has to be in place before
  // LevelManager is added, and LevelFixture's constructor does both steps in one go.
  TestEngine probe(1.0f / 60.0f, RL_TEST_DATA_DIR);
  LogCapture log(probe.engine->GetLog());
  game::RegisterGameBehaviours(probe.engine->Registry());
  probe.NewScene("Game").CreateObject("Levels").AddComponent<LevelManager>();
  EXPECT_EQ(log.lines, std::vector<std::string>{
                           "levels/AccidentLevel4.json: missing, so the level templates after it "
                           "(levels/AccidentLevel5.json on) are never played"});

  LevelFixture f;  // templates 1, 2, 3 and 5
  EXPECT_EQ(LevelManager::Instance, f.levels);
  EXPECT_EQ(f.levels->maxExistingLevelTemplate, 3);
  EXPECT_EQ(f.levels->CurrentAccidentController(), nullptr) << "nothing is loaded before asked";
  // A template loaded and dropped before a count is not kept by it, and none that it probes.
  f.t.engine->GetResources().Load("levels/AccidentLevel5");
  EXPECT_EQ(f.levels->CheckLastExistingLevelTemplate(), 3);
  EXPECT_EQ(f.t.engine->GetResources().CachedCount(), 0u);
}

// 4 is the gap, 5 lies past it, and 0 and -3 lie below the first template; each must lead to a
// draw from 1 to 3. If the draws are even, the chance that sixty of them miss a given template is
// (2/3)^60, about 3 in 10^11.
TEST(LevelManager, NumbersOutsideTheTemplatesDrawOneAndKeepTheRecordedNumber) {
  for (int recorded : {4, 5, 0, -3}) {
    LevelFixture f;
    GameController::PlayerData = game::PlayerData{1, 1, recorded};
    std::set<int> played;
    for (int i = 0; i < 60; ++i) {
      f.levels->LoadCurrentLevel();
      played.insert(f.LiveTemplate());
      // Lets the replaced instance leave the scene before the next load, so that old levels don't
      // pile up over the loop.
      f.t.Frames(1);
    }
    EXPECT_EQ(played, (std::set<int>{1, 2, 3}))
        << "recorded " << recorded << ": 5 lies past the gap";
    EXPECT_EQ(f.levels->CurrentLevel(), recorded);
  }
}

// Two ranges are told apart: LoadCurrentLevel with 31 recorded draws from 1 to 30, LoadNextLevel
// with 32 recorded from 6 to 30. Only the ends of each set are checked, as 200 draws need not hit
// every number between.
TEST(LevelManager, PastTheLastOfThirtyTemplatesTheNextLevelIsDrawnFromTheSixthOn) {
  GeneratedLevels generated(30);
  LevelFixture f(generated.dir.Path());
  ASSERT_EQ(f.levels->maxExistingLevelTemplate, 30);
  GameController::PlayerData = game::PlayerData{1, 1, 31};
  std::set<int> first;
  for (int i = 0; i < 200; ++i) {
    f.levels->LoadCurrentLevel();
    first.insert(f.LiveTemplate());
    f.t.Frames(1);
  }
  EXPECT_EQ(*first.begin(), 1);
  EXPECT_EQ(*first.rbegin(), 30);
  EXPECT_EQ(f.levels->CurrentLevel(), 31);

  f.levels->CurrentLevel(32);  // what completing level 31 does
  std::set<int> next;
  for (int i = 0; i < 200; ++i) {
    f.levels->LoadNextLevel();
    next.insert(f.LiveTemplate());
    f.t.Frames(1);
  }
  EXPECT_EQ(*next.begin(), 6);
  EXPECT_EQ(*next.rbegin(), 30);
  EXPECT_EQ(f.levels->CurrentLevel(), 32);
}

// A range starting at the sixth template would be empty with three of them, so here the draw has
// to begin at 1.
TEST(LevelManager, WithFewerThanSixTemplatesTheNextLevelIsDrawnFromAllOfThem) {
  LevelFixture f;  // three templates
  f.levels->CurrentLevel(4);
  std::set<int> next;
  for (int i = 0; i < 60; ++i) {
    f.levels->LoadNextLevel();
    next.insert(f.LiveTemplate());
    f.t.Frames(1);
  }
  EXPECT_EQ(next, (std::set<int>{1, 2, 3}));
}

TEST(LevelManager, LoadingANewLevelRepointsTheRegistryAndTheOldInstanceLeavesAtTheEndOfTheFrame) {
  LevelFixture f;
  ASSERT_TRUE(f.levels->LoadLevel(1));
  f.t.Frames(1);
  // Held as a Ref because it reads as null once the object is destroyed, which the check after the
  // frame depends on.
  Ref<SceneObject> old = f.levels->CurrentLevelInstance();

  ASSERT_TRUE(f.levels->LoadLevel(2));
  SceneObject* live = f.levels->CurrentLevelInstance();
  EXPECT_EQ(live->Name(), "AccidentLevel2");
  EXPECT_TRUE(live->CompareTag("Level2"));
  const Behaviour* entries[] = {
      f.levels->CurrentAccidentController(), f.levels->CurrentAllyManager(),
      f.levels->CurrentCurvePathController(), f.levels->CurrentAccidentTrigger(),
      f.levels->CurrentCameraController()};
  // The old instance still exists at this point, so an entry left pointing into it would not be
  // null; only the ancestor check catches that.
  for (const Behaviour* entry : entries) {
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(live->IsAncestorOf(entry->Owner()));
  }
  ASSERT_TRUE(old);
  EXPECT_TRUE(old->IsDestroyPending());
  f.t.Frames(1);
  EXPECT_FALSE(old);
  EXPECT_EQ(f.t.CurrentScene().Roots().size(), 2u);  // the loader and the live level
}

/// Counts the "AccidentObject" colliders that enter its object's colliders.
class HitCounter final : public Behaviour {
 public:
  int hits = 0;
  void OnTriggerEnter(Collider& other) override {
    hits += other.Owner().CompareTag("AccidentObject");
  }
};

// Template 1 is loaded both times and neither the blast nor the person is moved from its parent's
// origin, so the person's box lies inside the 5-unit sphere. It would be hit if the replaced
// instance still took part in physics.
TEST(LevelManager, TheReplacedInstanceHitsNothingOfTheNewOneInTheFrameOfTheLoad) {
  // Frames of 0.05 s: the frame after the load runs physics steps before its removal step, as
  // the frame in which the level-complete panel's button is pressed does.
  LevelFixture f(RL_TEST_DATA_DIR, 0.05f);
  Scene& scene = f.t.CurrentScene();
  LevelManager& levels = *f.levels;
  ASSERT_TRUE(levels.LoadLevel(1));
  // The old level's blast, grown over the spot where the next level's people stand.
  SceneObject& blast = scene.CreateObject("Blast", levels.CurrentLevelInstance());
  blast.SetTag("AccidentObject");
  auto& sphere = blast.AddComponent<SphereCollider>();
  sphere.SetRadius(5.0f);
  sphere.SetTrigger(true);
  f.t.Frames(2);

  ASSERT_TRUE(levels.LoadLevel(1));
  SceneObject& person = scene.CreateObject("Person", levels.CurrentLevelInstance());
  person.AddComponent<BoxCollider>();
  // Kinematic, so that gravity can't carry the person out of the sphere before the hits are
  // counted.
  person.AddComponent<Rigidbody>().SetKinematic(true);
  auto& counter = person.AddComponent<HitCounter>();
  f.t.Frames(3);
  EXPECT_EQ(counter.hits, 0);
}

TEST(LevelManager, TheFirstAllyManagerDepthFirstIsRegistered) {
  LevelFixture f;
  ASSERT_TRUE(f.levels->LoadLevel(1));
  ASSERT_NE(f.levels->CurrentAllyManager(), nullptr);
  // The owner's name and the interval below both identify the manager expected, so taking another
  // one fails even if it is not null.
  EXPECT_EQ(f.levels->CurrentAllyManager()->Owner().Name(), "First");
  EXPECT_EQ(f.levels->CurrentAllyManager()->frameInterval, 5);
}

// Template 1 is sound, 2 names an unknown behaviour type and 3 does not exist. Both bad loads
// return false, but only the broken file is logged.
TEST(LevelManager, AMissingOrBrokenTemplateLeavesTheLiveLevelAsItWas) {
  GeneratedLevels generated(1);
  std::ofstream(generated.dir.Path() / "levels" / "AccidentLevel2.json")
      << R"({"objects": [{"name": "Level", "behaviours": [{"type": "NoSuchBehaviour"}]}]})";
  LevelFixture f(generated.dir.Path());
  ASSERT_TRUE(f.levels->LoadLevel(1));
  SceneObject* live = f.levels->CurrentLevelInstance();
  auto* path = f.levels->CurrentCurvePathController();

  // The capture starts after the first load, so anything logged while the templates were counted
  // is not among the lines checked.
  LogCapture log(f.t.engine->GetLog());
  EXPECT_FALSE(f.levels->LoadLevel(3));
  EXPECT_TRUE(log.lines.empty()) << "a missing template is not an error";
  EXPECT_FALSE(f.levels->LoadLevel(2));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("levels/AccidentLevel2.json"), std::string::npos) << log.lines[0];
  EXPECT_NE(log.lines[0].find("NoSuchBehaviour"), std::string::npos) << log.lines[0];

  // A removal scheduled by a failed load would be carried out in this frame, so the live level is
  // compared after it.
  f.t.Frames(1);
  EXPECT_EQ(f.levels->CurrentLevelInstance(), live);
  EXPECT_FALSE(live->IsDestroyPending());
  EXPECT_EQ(f.levels->CurrentCurvePathController(), path);
}

TEST(LevelManager, APrefixThatMakesNoAssetNameIsReported) {
  TestEngine t(1.0f / 60.0f, RL_TEST_DATA_DIR);
  SceneObject& object = t.NewScene("Game").CreateObject("Levels");
  // While the object is inactive LevelManager does not count yet. That leaves time to set the
  // prefix and start the log capture before SetActive(true) sets the count off.
  object.SetActive(false);
  auto& levels = object.AddComponent<LevelManager>();
  levels.LevelNamePrefix = "../AccidentLevel";
  LogCapture log(t.engine->GetLog());
  object.SetActive(true);
  EXPECT_EQ(levels.maxExistingLevelTemplate, 0);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0],
            "Levels: LevelManager: field \"LevelNamePrefix\": \"../AccidentLevel\" makes no asset "
            "name: the name would leave the assets folder");
}

// With a count of 0 there is no number to draw, so both loads must return without making an
// instance or filling the registry.
TEST(LevelManager, WithNoTemplatesNothingIsLoaded) {
  TempDir empty;
  LevelFixture f(empty.Path());
  EXPECT_EQ(f.levels->maxExistingLevelTemplate, 0);
  f.levels->LoadCurrentLevel();
  f.levels->LoadNextLevel();
  EXPECT_EQ(f.levels->CurrentLevelInstance(), nullptr);
  EXPECT_EQ(f.levels->CurrentCurvePathController(), nullptr);
}

}  // namespace
}  // namespace rl::test
