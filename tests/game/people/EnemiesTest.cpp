/*
 * Drives pooled enemies through a stepped test engine: the pool fills from its rows on the first
 * frame, the manager searches the pool's enemies by distance and starts or stops them, and enemies
 * die, revive, patrol and are placed by spawn points. The fixture puts a manager and a pool on one
 * object. A test adds rows, runs a frame to fill the pool, then takes an idle copy, places it and
 * switches it on. Earlier tests mostly use a counting enemy built in code, while later ones load
 * shipped prefabs with the patrolling kind. The final test loads broken pool data and checks the
 * error text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/RegisterGame.h"
#include "game/obstacles/EnemySpawnPoint.h"
#include "game/obstacles/ObjectPooler.h"
#include "game/people/EnemiesManager.h"
#include "game/people/EnemyCapsule.h"
#include "platform/core/AssetError.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateRef.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/TestEngine.h"

namespace rl::game {
namespace {

/// An enemy kind that counts the calls the base and the manager make, and dies like a kind
/// would: pushed by the base's explosion push, then the base's dying routine.
class CountingEnemy final : public EnemyCapsule {
  RL_BEHAVIOUR(CountingEnemy, EnemyCapsule)
 public:
  // Each counter is raised by one override below and by nothing else, so a test can compare calls
  // exactly. The overrides do not move the body, which leaves its position to physics and to the
  // test.
  int starts = 0, stops = 0, moves = 0, fixedMoves = 0, seconds = 0;

  void StartMovement() override { ++starts; }
  void StopMovement() override { ++stops; }
  // The push comes first, then the dying routine. That routine runs up to its first wait inside
  // StartRoutine: a test reads the death count and the white colour straight after this call, with
  // no frame in between. Nothing here checks whether the enemy is already dying, so each call
  // starts another routine.
  void Push(Vec3 forcePos, float force, float radius, bool megaStrike) override {
    AddForces(forcePos, force, radius);
    enemyDieRoutine = StartRoutine(EnemyDie(megaStrike));
  }
  // Left empty because revival is tested with the patrolling kind.
  void Revive(bool) override {}
  void LiveColour() { TransformToLiveColor(); }

 protected:
  void Move() override { ++moves; }
  void MoveFixedUpdate() override { ++fixedMoves; }
  void UpdateEverySecond() override { ++seconds; }
  // Contacts are ignored, so an enemy of this kind dies when a test calls Push and not because it
  // touched something.
  void TriggerEnter(Collider&) override {}
};
RL_DEFINE_BEHAVIOUR(CountingEnemy)

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// The main colour is read back from "_BaseColor" and the shadow colour from "_SColor". They differ
// from each other and from white, so a check can tell which one was written.
const Color kOrange{1.0f, 0.5f, 0.0f, 1.0f};
const Color kShadow{0.5f, 0.2f, 0.0f, 1.0f};

struct Enemies : ::testing::Test {
  // One frame is 0.02 s, so frame counts below can be read as durations: 50 frames are one second.
  test::TestEngine t{0.02f};
  Scene* scene = nullptr;
  SceneObject* holder = nullptr;
  ObjectPooler* pool = nullptr;
  EnemiesManager* manager = nullptr;

  // Adds no rows and runs no frame. Rows count when the pool fills on the first frame, so each
  // test must add its own before it advances time.
  void SetUp() override {
    RegisterGameBehaviours(t.engine->Registry());
    scene = &t.NewScene("Enemies");
    SceneObject& ground = scene->CreateObject("Ground");
    ground.GetTransform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    // Centred at y = -0.5 and 1 high, the box has its top at -0.5 + 0.5 = 0, so the ground surface
    // is at height zero.
    ground.AddComponent<BoxCollider>().SetSize(Vec3(60.0f, 1.0f, 60.0f));
    holder = &scene->CreateObject("Pool");
    manager = &holder->AddComponent<EnemiesManager>();
    pool = &holder->AddComponent<ObjectPooler>();
  }

  /// A template made in code: a plain object, or a capsule enemy with a body and a renderer.
  static TemplateRef Template(const std::string& name, const std::string& tag, bool enemy,
                              Vec3 position = Vec3(0.0f)) {
    // The type needs its namespace here because the enclosing function, also called Template,
    // hides the plain name.
    auto asset = std::make_shared<rl::Template>();
    asset->name = name;
    auto root = std::make_unique<SceneObject>(name);
    root->SetTag(tag);
    root->GetTransform().SetPosition(position);
    if (enemy) {
      root->AddComponent<CapsuleCollider>();
      root->AddComponent<Rigidbody>();
      MeshRenderer& renderer = root->AddComponent<MeshRenderer>();
      CountingEnemy& kind = root->AddComponent<CountingEnemy>();
      kind.white = kWhite;
      kind.mainColor = kOrange;
      kind.shadowColor = kShadow;
      // The colour checks read the renderer of each pooled copy, so after copying this reference
      // has to lead to the copy's own renderer and not to the template's.
      kind.capsuleRenderer = &renderer;
    }
    // Ownership passes to the asset and root is null afterwards, so tag, position and components
    // have to be set before this.
    asset->roots.push_back(std::move(root));
    return TemplateRef{name, asset};
  }
  // Appends, and the order of calls matters: copies are created row by row, idle ones are handed
  // out in that order, and the first expandable row of a tag is the one that grows.
  void Row(const std::string& name, const std::string& tag, int amount, bool expand,
           bool enemy = false) {
    pool->itemsToPool.push_back(ObjectPoolItem{Template(name, tag, enemy), amount, expand});
  }
  // Places the copy before switching it on, so it enters play where the test wants it. Being
  // active is what marks a copy as in use: without SetActive the next request for the tag would
  // return the same object.
  SceneObject& Take(const char* tag, const Vec3& at) {
    SceneObject* o = pool->GetPooledObject(tag);
    EXPECT_NE(o, nullptr) << tag;
    o->GetTransform().SetPosition(at);
    o->SetActive(true);
    return *o;
  }
  // Works just for copies of rows added with enemy set to true; other objects have no
  // CountingEnemy to dereference.
  static CountingEnemy& Kind(SceneObject& o) { return *o.GetComponent<CountingEnemy>(); }
};

TEST_F(Enemies, ThePoolHandsOutIdleCopiesByTagAndGrowsOnlyWhereARowMayExpand) {
  Row("CrateA", "Crate", 1, false);
  Row("CrateB", "Crate", 1, true);
  Row("CrateC", "Crate", 0, true);  // shares the tag but comes after the first expandable row
  Row("Ghost", "Ghost", 0, true);
  Row("Barrel", "Barrel", 1, false);
  EXPECT_EQ(pool->GetPooledObject("Barrel"), nullptr) << "nothing before the first frame";
  t.Frames(1);
  // The rows ask for 1 + 1 + 0 + 0 + 1 copies. The two rows of zero add nothing until a request
  // makes them expand.
  ASSERT_EQ(pool->pooledObjects.size(), 3u);
  for (const auto& o : pool->pooledObjects) EXPECT_FALSE(o->ActiveSelf());

  SceneObject* first = pool->GetPooledObject("Crate");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "CrateA");
  EXPECT_FALSE(first->ActiveSelf()) << "handed out still idle";
  EXPECT_EQ(pool->GetPooledObject("Crate"), first) << "not activated, so handed out again";
  first->SetActive(true);
  SceneObject& second = Take("Crate", Vec3(0.0f));
  EXPECT_EQ(second.Name(), "CrateB");
  // CrateA and CrateB are both active now, so the pool has to grow. CrateA's row may not expand,
  // which makes CrateB's the first that can, and the size goes from 3 to 4.
  SceneObject& grown = Take("Crate", Vec3(0.0f));
  EXPECT_EQ(grown.Name(), "CrateB") << "the first expandable row of the tag grows";
  EXPECT_EQ(pool->pooledObjects.size(), 4u);
  EXPECT_EQ(grown.Parent(), nullptr);

  SceneObject* ghost = pool->GetPooledObject("Ghost");
  ASSERT_NE(ghost, nullptr) << "a row of none still expands";
  EXPECT_EQ(ghost->Name(), "Ghost");
  Take("Barrel", Vec3(0.0f));
  EXPECT_EQ(pool->GetPooledObject("Barrel"), nullptr) << "all in use and no row may expand";
  EXPECT_EQ(pool->GetPooledObject("crate"), nullptr) << "tags are case-sensitive";
  // Four plus the one Ghost. The failed requests for "Barrel" and "crate" added nothing.
  EXPECT_EQ(pool->pooledObjects.size(), 5u);
}

TEST_F(Enemies, ThePoolSwitchesOffAndReportsActiveCopiesByTag) {
  Row("Crate", "Crate", 2, false);
  Row("Barrel", "Barrel", 1, false);
  t.Frames(1);
  using Tags = std::set<std::string, std::less<>>;
  // Copies exist for both tags, but idle ones do not count as available here.
  EXPECT_FALSE(pool->IsActiveObjectsAvailable(Tags{"Crate", "Barrel"}));
  SceneObject& crate = Take("Crate", Vec3(0.0f));
  SceneObject& barrel = Take("Barrel", Vec3(0.0f));
  EXPECT_TRUE(pool->IsActiveObjectAvailable("Crate"));
  // One active copy under one of the tags is enough; a tag without copies does no harm. An empty
  // set matches nothing, both for this query and for switching off.
  EXPECT_TRUE(pool->IsActiveObjectsAvailable(Tags{"Nothing", "Barrel"}));
  EXPECT_FALSE(pool->IsActiveObjectsAvailable(Tags{}));
  pool->MakeObjectsInactive(Tags{});
  EXPECT_TRUE(crate.ActiveSelf());
  pool->MakeObjectsInactive(Tags{"Crate"});
  EXPECT_FALSE(crate.ActiveSelf());
  EXPECT_TRUE(barrel.ActiveSelf());
  EXPECT_FALSE(pool->IsActiveObjectAvailable("Crate"));
  pool->MakeObjectInactive("Barrel");
  EXPECT_FALSE(pool->IsActiveObjectsAvailable(Tags{"Crate", "Barrel"}));
}

TEST_F(Enemies, AnEnemyTaggedCopyWithoutAnEnemyBehaviourIsPooledButNotRegistered) {
  LogCapture log(t.engine->GetLog());
  Row("Decoy", "EnemyRed", 2, false);
  Row("Red", "EnemyRed", 1, false, true);
  t.Frames(1);
  // Both decoys are pooled like other objects, and only the list of enemies leaves them out.
  // Comparing the whole log also shows that the row is reported once, not once per copy.
  EXPECT_EQ(pool->pooledObjects.size(), 3u);
  ASSERT_EQ(pool->enemies.size(), 1u);
  EXPECT_EQ(pool->enemies[0].first->Name(), "Red");
  EXPECT_EQ(log.lines, std::vector<std::string>{"Pool: ObjectPooler: template \"Decoy\" is tagged "
                                                "\"EnemyRed\" but has no EnemyCapsule; its copies "
                                                "are not enemies"});
}

TEST_F(Enemies, TheRegistryFindsEnemiesInPlayStrictlyWithinTheRadius) {
  EXPECT_TRUE(manager->GetEnemiesWithinRadius(Vec3(0.0f), 100.0f).empty()) << "no registry yet";
  manager->StartAll();  // before the pool has filled: nothing to start, nothing breaks
  Row("Red", "EnemyRed", 3, true, true);
  Row("Crate", "Crate", 1, false);
  Row("Orange", "EnemyOrange", 2, false, true);
  t.Frames(1);
  ASSERT_EQ(pool->enemies.size(), 5u);
  EXPECT_EQ(pool->enemies[3].first->Name(), "Orange") << "in creation order";

  SceneObject& a = Take("EnemyRed", Vec3(1.0f, 1.0f, 0.0f));
  SceneObject& b = Take("EnemyOrange", Vec3(0.0f, 1.0f, 3.0f));
  SceneObject& c = Take("EnemyRed", Vec3(-2.0f, 1.0f, 0.0f));
  Take("EnemyRed", Vec3(0.5f, 1.0f, 0.0f));
  SceneObject& grown = Take("EnemyRed", Vec3(0.0f, 1.0f, 0.0f));  // by expansion: not registered
  EXPECT_EQ(pool->enemies.size(), 5u);
  SceneObject& idle = *pool->GetPooledObject("EnemyOrange");
  idle.GetTransform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
  // Switched off only after the expansion above. Had it been idle earlier, the pool would have
  // handed it out again instead of growing. At distance 2 it would fall inside the larger radii,
  // so its absence from the results shows that inactive enemies are skipped.
  c.SetActive(false);

  using List = std::vector<EnemyCapsule*>;
  // No frame has run since the copies were placed, so gravity has not moved them and the distances
  // from this centre are exact: A is at 1, B at 3 and D at 0.5.
  const Vec3 centre(0.0f, 1.0f, 0.0f);
  auto* enemyA = &Kind(a);
  auto* enemyB = &Kind(b);
  auto* enemyD = pool->enemies[2].second.Get();
  struct Case {
    float radius;
    List expected;
  };
  // An enemy exactly at the radius is left out: 1.0 misses A and 3.0 misses B, while 3.01 takes in
  // B. Results come in creation order, not by distance, so A precedes the nearer D. The
  // unregistered copy at the centre and the idle one there would show up from radius 1.0 on.
  const Case cases[] = {
      {0.0f, {}}, {1.0f, {enemyD}}, {3.0f, {enemyA, enemyD}}, {3.01f, {enemyA, enemyD, enemyB}}};
  for (const Case& k : cases) {
    EXPECT_EQ(manager->GetEnemiesWithinRadius(centre, k.radius), k.expected) << k.radius;
  }

  manager->StartAll();
  manager->StopAll();
  for (const auto& [object, enemy] : pool->enemies) {
    // The cast holds because the registered enemies here all come from Template, which adds a
    // CountingEnemy. A, B and D are active and expect one call each; the two inactive ones expect
    // none.
    auto& kind = *static_cast<CountingEnemy*>(enemy.Get());
    const int expected = object->ActiveInHierarchy() ? 1 : 0;
    EXPECT_EQ(kind.starts, expected) << object->Name();
    EXPECT_EQ(kind.stops, expected) << object->Name();
  }
  EXPECT_EQ(Kind(grown).starts, 0);
  EXPECT_EQ(Kind(idle).starts, 0);
}

TEST_F(Enemies, ADyingEnemyTurnsWhiteAndLeavesPlayTwoSecondsLaterCountedUnlessAMegaStrike) {
  Row("Orange", "EnemyOrange", 2, false, true);
  t.Frames(1);
  SceneObject& counted = Take("EnemyOrange", Vec3(0.0f, 1.0f, 0.0f));
  SceneObject& mega = Take("EnemyOrange", Vec3(5.0f, 1.0f, 0.0f));
  t.Frames(1);
  MeshRenderer& look = *counted.GetComponent<MeshRenderer>();
  Kind(counted).LiveColour();
  EXPECT_EQ(look.GetColor("_BaseColor"), kOrange);
  EXPECT_EQ(look.GetColor("_SColor"), kShadow);

  // Starts from a value other than zero so the reset is visible: without it the single counted
  // death would give 5 instead of 1.
  manager->SetDiedEnemies(4);
  manager->ResetValues();
  Kind(counted).Push(Vec3(-1.0f, 0.0f, 0.0f), 5.0f, 4.0f, false);
  Kind(mega).Push(Vec3(4.0f, 0.0f, 0.0f), 5.0f, 4.0f, true);
  // Read before any frame runs: the count and the white paint belong to the moment of death, and
  // only the removal waits. The mega strike is painted too but adds nothing to the count.
  EXPECT_EQ(manager->DiedEnemies(), 1);
  EXPECT_EQ(look.GetColor("_BaseColor"), kWhite);
  EXPECT_EQ(look.GetColor("_SColor"), kWhite);
  EXPECT_EQ(mega.GetComponent<MeshRenderer>()->GetColor("_SColor"), kWhite);
  EXPECT_GT(counted.GetComponent<Rigidbody>()->Velocity().x, 0.0f);

  t.Frames(98);  // 1.96 s: still dying, still found
  EXPECT_TRUE(counted.ActiveSelf());
  EXPECT_EQ(manager->GetEnemiesWithinRadius(counted.GetTransform().Position(), 0.5f).size(), 1u);
  // Brings the total to 101 frames, or 2.02 s, just past the two-second wait.
  t.Frames(3);
  EXPECT_FALSE(counted.ActiveSelf());
  EXPECT_FALSE(mega.ActiveSelf());
  EXPECT_EQ(manager->DiedEnemies(), 1);
  Rigidbody& body = *counted.GetComponent<Rigidbody>();
  // A removed copy goes back to being idle in the pool, so its motion must be cleared and its
  // rotation set upright, or the next user would receive it spinning or tilted. A dot product of 1
  // with the identity quaternion means no rotation.
  EXPECT_EQ(body.Velocity(), Vec3(0.0f));
  EXPECT_EQ(body.AngularVelocity(), Vec3(0.0f));
  EXPECT_NEAR(glm::dot(body.Rotation(), Quat(1.0f, 0.0f, 0.0f, 0.0f)), 1.0f, 1e-5f);
  EXPECT_TRUE(manager->GetEnemiesWithinRadius(Vec3(0.0f), 50.0f).empty());

  // The one wait object serves the next death too.
  counted.SetActive(true);
  // The count is not reset in between, so this death takes it from 1 to 2.
  Kind(counted).Push(Vec3(-1.0f, 0.0f, 0.0f), 5.0f, 4.0f, false);
  t.Frames(101);
  EXPECT_FALSE(counted.ActiveSelf());
  EXPECT_EQ(manager->DiedEnemies(), 2);
}

TEST_F(Enemies, ABlastAboveTheGroundIsCentredAtHeightZero) {
  Row("Red", "EnemyRed", 1, false, true);
  t.Frames(1);
  SceneObject& enemy = Take("EnemyRed", Vec3(0.0f, 5.0f, 0.0f));
  Rigidbody& body = *enemy.GetComponent<Rigidbody>();
  // Without gravity the vertical speed measured below comes from the blast alone.
  body.SetUseGravity(false);
  t.Frames(1);
  // At the given height the direction from blast to enemy would be (-1, 0, 0), purely sideways.
  // Moved down to height 0 it is (-1, 5, 0), so the upward speed must be more than five times the
  // sideways speed.
  Kind(enemy).Push(Vec3(1.0f, 5.0f, 0.0f), 10.0f, 20.0f, true);
  const Vec3 v = body.Velocity();
  EXPECT_GT(v.y, 0.0f) << "lifted";
  EXPECT_LT(v.x, 0.0f) << "and pushed away";
  EXPECT_GT(v.y, -5.0f * v.x) << "the centre lies 5 below and 1 beside it";
}

TEST_F(Enemies, TheOnceASecondHookRunsOnWholeSecondsOfGameTimeAndOncePerLongFrame) {
  Row("Red", "EnemyRed", 1, false, true);
  t.Frames(1);
  CountingEnemy& kind = Kind(Take("EnemyRed", Vec3(0.0f, 1.0f, 0.0f)));
  Time& time = t.engine->GetTime();
  while (time.Elapsed() < 0.99) t.Frames(1);
  EXPECT_EQ(kind.seconds, 0);
  EXPECT_GT(kind.moves, 40);
  EXPECT_EQ(kind.fixedMoves, kind.moves) << "one physics step per frame";
  t.Frames(1);
  EXPECT_EQ(kind.seconds, 1);
  // checkInterval holds the next whole second at which the hook is due, so after the first second
  // it is 2.
  EXPECT_DOUBLE_EQ(kind.checkInterval, 2.0);

  // Game time jumps from about 1 s to about 4 s in one frame. Several whole seconds pass, yet the
  // hook runs once, and the next due time is taken from the current time instead of catching up
  // second by second.
  time.SetTimeScale(150.0f);  // one 0.02 s frame is 3 s of game time
  t.Frames(1);
  EXPECT_EQ(kind.seconds, 2);
  EXPECT_DOUBLE_EQ(kind.checkInterval, std::floor(time.Elapsed()) + 1.0);
}

TEST_F(Enemies, TheClassWideRegistryAndPoolAreTheLastCreatedAndClearedWhenDestroyed) {
  EXPECT_EQ(EnemiesManager::Instance(), manager);
  EXPECT_EQ(ObjectPooler::SharedInstance(), pool);
  SceneObject& later = scene->CreateObject("Later");
  EnemiesManager& second = later.AddComponent<EnemiesManager>();
  ObjectPooler& secondPool = later.AddComponent<ObjectPooler>();
  EXPECT_EQ(EnemiesManager::Instance(), &second);
  EXPECT_EQ(ObjectPooler::SharedInstance(), &secondPool);
  // The older pair goes first on purpose: it may clear the class-wide pointers only if they still
  // name it, or it would wipe out the newer pair. The fixture's holder, manager and pool must not
  // be used after this.
  scene->Destroy(*holder);
  t.Frames(1);
  EXPECT_EQ(EnemiesManager::Instance(), &second) << "an older one going leaves the newer";
  scene->Destroy(later);
  t.Frames(1);
  EXPECT_EQ(EnemiesManager::Instance(), nullptr);
  EXPECT_EQ(ObjectPooler::SharedInstance(), nullptr);
}

TEST_F(Enemies, ThePatrollingKindWalksTurnsDiesOnceAndRevives) {
  SceneObject& prefab =
      scene->Instantiate(t.engine->GetResources().Load("prefabs/obstacles/EnemyPool")->Root());
  // Created after the fixture's pair, so the class-wide instances are these two, and deaths are
  // read from this manager.
  ObjectPooler& shipped = *prefab.GetComponent<ObjectPooler>();
  EnemiesManager& shippedManager = *prefab.GetComponent<EnemiesManager>();
  t.Frames(1);
  ASSERT_EQ(shipped.enemies.size(), 12u);
  SceneObject& walker = *shipped.GetPooledObject("EnemyRed");
  walker.GetTransform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
  walker.SetActive(true);
  auto& kind = *walker.GetComponent<PatrolEnemyCapsule>();
  t.Frames(5);
  shippedManager.StartAll();
  t.Frames(40);
  const float out = walker.GetTransform().Position().z;
  EXPECT_GT(out, 0.3f) << "walks along its facing (+z)";
  while (t.engine->GetTime().Elapsed() < 3.1) t.Frames(1);
  EXPECT_EQ(kind.direction, -1.0f) << "turned round after two whole seconds of walking";
  const float before = walker.GetTransform().Position().z;
  t.Frames(25);
  EXPECT_LT(walker.GetTransform().Position().z, before);
  shippedManager.StopAll();
  EXPECT_FALSE(kind.moving);

  shippedManager.ResetValues();
  // Both pushes land in the same frame, so the second meets an enemy that is already dying and
  // must not be counted again.
  kind.Push(Vec3(0.0f, 1.0f, -1.0f), 8.0f, 4.0f, false);
  kind.Push(Vec3(0.0f, 1.0f, -1.0f), 8.0f, 4.0f, false);
  EXPECT_EQ(shippedManager.DiedEnemies(), 1) << "two blasts, one death";
  kind.StartMovement();
  EXPECT_FALSE(kind.moving) << "the dead do not walk";
  kind.Revive(true);
  EXPECT_TRUE(kind.moving);
  EXPECT_FALSE(kind.enemyDied);
  EXPECT_EQ(walker.GetComponent<MeshRenderer>()->GetColor("_BaseColor"), kind.mainColor);
  // It died walking back; revived, it sets off along its facing again, like a fresh one.
  Vec3 facing = walker.GetTransform().Rotation() * Vec3(0.0f, 0.0f, 1.0f);
  // The blast may have tilted the body, so the height is dropped and progress is measured along
  // the ground.
  facing.y = 0.0f;
  const Vec3 revivedAt = walker.GetTransform().Position();
  t.Frames(20);
  EXPECT_GT(glm::dot(walker.GetTransform().Position() - revivedAt, facing), 0.1f);
  // Together with the 20 frames before, this makes 2.2 s since the revival, longer than the
  // two-second removal delay. A removal still pending would have switched the walker off by now.
  t.Frames(90);
  EXPECT_TRUE(walker.ActiveSelf()) << "the revival cancelled the pending removal";
}

TEST_F(Enemies, ThePatrollingKindTurnsRoundAtAWallAhead) {
  SceneObject& wall = scene->CreateObject("Wall");
  wall.GetTransform().SetPosition(Vec3(0.0f, 1.0f, 2.5f));
  // Centred at z = 2.5 and 0.2 deep, the wall has its near face at z = 2.4, the figure used in the
  // check below.
  wall.AddComponent<BoxCollider>().SetSize(Vec3(4.0f, 2.0f, 0.2f));
  SceneObject& prefab =
      scene->Instantiate(t.engine->GetResources().Load("prefabs/obstacles/EnemyOrange")->Root(),
                         Vec3(0.0f, 1.0f, 0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
  auto& kind = *prefab.GetComponent<PatrolEnemyCapsule>();
  // Far longer than the two seconds simulated, so a turn can come from the wall and not from the
  // patrol timer.
  kind.patrolSeconds = 100;
  kind.walkSpeed = 2.0f;
  t.Frames(2);
  kind.StartMovement();
  float furthest = 0.0f;
  for (int frame = 0; frame < 100; ++frame) {
    t.Frames(1);
    // The peak has to be recorded on the way, since by the last frame the enemy has turned and
    // walked back. At 2 units per second it could cover 4 units in this time, enough to reach the
    // wall if it did not turn.
    furthest = std::max(furthest, prefab.GetTransform().Position().z);
  }
  EXPECT_EQ(kind.direction, -1.0f);
  EXPECT_GT(furthest, 1.3f) << "it walked up to the wall";
  EXPECT_LT(furthest, 2.4f - 0.5f) << "and turned before touching it";
  EXPECT_LT(prefab.GetTransform().Position().z, furthest - 1.0f);
}

TEST_F(Enemies, SpawnPointsStandPooledEnemiesInTheLevelAndHandThemBackWithIt) {
  LogCapture log(t.engine->GetLog());
  // Removes the fixture's manager and pool, so the spawn points can draw only on the shipped pool.
  scene->Destroy(*holder);
  SceneObject& shipped =
      scene->Instantiate(t.engine->GetResources().Load("prefabs/obstacles/EnemyPool")->Root());
  SceneObject& level = scene->CreateObject("Level");
  auto spawnAt = [&](const char* name, const char* tag, const Vec3& at) -> EnemySpawnPoint& {
    SceneObject& point = scene->CreateObject(name, &level);
    // A quarter turn about the vertical axis makes the forward direction +x, so walking later
    // shows as a growing x, not z.
    point.GetTransform().SetPositionAndRotation(at, EulerDegrees(Vec3(0.0f, 90.0f, 0.0f)));
    auto& spawn = point.AddComponent<EnemySpawnPoint>();
    spawn.enemyTag = tag;
    spawn.startMoving = true;
    return spawn;
  };
  EnemySpawnPoint& red = spawnAt("Red", "EnemyRed", Vec3(3.0f, 1.0f, 2.0f));
  EnemySpawnPoint& none = spawnAt("Nobody", "EnemyBlue", Vec3(0.0f, 1.0f, 0.0f));
  t.Frames(2);
  SceneObject* enemy = red.spawned.Get();
  ASSERT_NE(enemy, nullptr);
  EXPECT_TRUE(enemy->ActiveInHierarchy());
  EXPECT_EQ(enemy->Tag(), "EnemyRed");
  const Vec3 at = enemy->GetTransform().Position();
  EXPECT_NEAR(at.x, 3.0f, 0.05f);
  EXPECT_NEAR(at.z, 2.0f, 0.05f);
  EXPECT_TRUE(enemy->GetComponent<PatrolEnemyCapsule>()->moving);
  EXPECT_EQ(EnemiesManager::Instance()->GetEnemiesWithinRadius(Vec3(3.0f, 1.0f, 2.0f), 1.0f).size(),
            1u);
  EXPECT_EQ(none.spawned.Get(), nullptr);
  // The attempt is marked even when no copy was found, and after two frames the log holds a single
  // line.
  EXPECT_TRUE(none.tried);
  EXPECT_EQ(log.lines, std::vector<std::string>{
                           "Nobody: EnemySpawnPoint: no idle \"EnemyBlue\" left in the pool"});
  t.Frames(30);
  EXPECT_GT(enemy->GetTransform().Position().x, 3.2f) << "walks along the spawn point's facing";

  scene->Destroy(level);  // the level goes: its enemies go back to the pool
  t.Frames(1);
  // The pointer is still good here because the enemy belongs to the pool, not to the level: it was
  // switched off, not destroyed.
  EXPECT_FALSE(enemy->ActiveSelf());
  // Index 6 is the first EnemyRed copy. It can be handed out first only because it is idle again;
  // otherwise the pool would pass on to a later one.
  EXPECT_EQ(shipped.GetComponent<ObjectPooler>()->GetPooledObject("EnemyRed"),
            shipped.GetComponent<ObjectPooler>()->pooledObjects[6].Get());

  scene->Destroy(shipped);  // and a pool that goes takes its copies along
  t.Frames(1);
  // With a start position of 0, rfind returns 0 only when the name begins with "Enemy", so no copy
  // may be left among the scene's roots.
  for (const auto& root : scene->Roots())
    EXPECT_NE(root->Name().rfind("Enemy", 0), 0u) << root->Name();
}

TEST_F(Enemies, TheAccidentsBlastSphereKillsAPatrollingEnemyAsAMegaStrike) {
  SceneObject& enemy =
      scene->Instantiate(t.engine->GetResources().Load("prefabs/obstacles/EnemyRed")->Root(),
                         Vec3(0.0f, 1.0f, 0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
  auto& kind = *enemy.GetComponent<PatrolEnemyCapsule>();
  SceneObject& sphere = scene->CreateObject("BlastSphere");
  sphere.SetTag("AccidentObject");
  sphere.GetTransform().SetPosition(Vec3(-2.0f, 0.5f, 0.0f));
  SphereCollider& volume = sphere.AddComponent<SphereCollider>();
  volume.SetTrigger(true);
  volume.SetRadius(0.5f);
  t.Frames(3);
  EXPECT_FALSE(kind.enemyDied);
  // Contact begins because the sphere grows, not because it moves. From x = -2 a radius of 0.5
  // reaches x = -1.5, short of the enemy at 0; a radius of 1.8 reaches x = -0.2, inside its body.
  volume.SetRadius(1.8f);
  t.Frames(2);
  EXPECT_TRUE(kind.enemyDied);
  EXPECT_EQ(manager->DiedEnemies(), 0) << "a mega strike is not counted";
  EXPECT_EQ(enemy.GetComponent<MeshRenderer>()->GetColor("_BaseColor"), kind.white);
  EXPECT_GT(enemy.GetComponent<Rigidbody>()->Velocity().x, 0.0f) << "thrown away from the sphere";
}

TEST(EnemyPoolData, BadRowsNameTheFileTheFieldAndTheProblem) {
  test::TestEngine t{0.02f, RL_TEST_DATA_DIR "/enemies"};
  RegisterGameBehaviours(t.engine->Registry());
  struct Case {
    const char* file;
    const char* expected;
  };
  // The first file is loaded twice to check two parts of one message: the row, where [1] is the
  // second counting from zero, and the rejected value.
  const Case cases[] = {
      {"prefabs/BadPoolAmount", "itemsToPool[1]"},
      {"prefabs/BadPoolAmount", "amountToPool: -1"},
      {"prefabs/BadPoolTemplate", "objectToPool"},
      {"prefabs/BadPoolKey", "unknown key \"shouldExpnd\""},
  };
  // A load that succeeds is recorded as a failure and the loop goes on, so one bad case does not
  // hide the others.
  for (const Case& c : cases) {
    try {
      t.engine->GetResources().Load(c.file);
      ADD_FAILURE() << c.file << " loaded";
    } catch (const AssetError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(std::string(c.file) + ".json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace rl::game
