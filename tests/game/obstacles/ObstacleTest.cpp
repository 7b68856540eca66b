/*
 * Sets crates, barrels and enemies in a physics scene and checks how they are pushed, vanish,
 * reset, answer radius queries and detonate in chains. Most tests place prefabs under an inactive
 * field, then call Go() so that the manager and its obstacles start together; timing is counted in
 * frames from there. Enemies are either recorders that keep the arguments of each blast or the
 * shipped pooled ones, whose velocities are read. Explosions are counted by their effect copies at
 * the scene root.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/RegisterGame.h"
#include "game/obstacles/ExplosiveObstacleController.h"
#include "game/obstacles/ObjectPooler.h"
#include "game/obstacles/ObstacleController.h"
#include "game/obstacles/ObstacleManager.h"
#include "game/people/EnemiesManager.h"
#include "game/people/EnemyCapsule.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateRef.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "tests/support/TestEngine.h"

namespace rl::game {
namespace {

/// An enemy kind that only writes down the blasts that reach it.
class RecordingEnemy final : public EnemyCapsule {
  RL_BEHAVIOUR(RecordingEnemy, EnemyCapsule)
 public:
  struct Blast {
    Vec3 forcePos;
    float force;
    float radius;
    bool megaStrike;
  };
  // One entry for each Push call, in order, so the size tells how many blasts arrived. The other
  // overrides do nothing: a recorder stays active and in place after a hit, and a second blast can
  // still find it.
  std::vector<Blast> blasts;

  void StartMovement() override {}
  void StopMovement() override {}
  void Push(Vec3 forcePos, float force, float radius, bool megaStrike) override {
    blasts.push_back({forcePos, force, radius, megaStrike});
  }
  void Revive(bool) override {}

 protected:
  void Move() override {}
  void MoveFixedUpdate() override {}
  void TriggerEnter(Collider&) override {}
};
RL_DEFINE_BEHAVIOUR(RecordingEnemy)

// The level's obstacles stand on a ground box under one manager; an enemy pool and registry sit
// beside them. Frames of 0.02 s run one physics step each.
struct Obstacles : ::testing::Test {
  // At this step 50 frames make one second, which is how the frame counts in the tests turn into
  // times.
  test::TestEngine t{0.02f};
  Scene* scene = nullptr;
  SceneObject* field = nullptr;
  ObstacleManager* manager = nullptr;
  ObjectPooler* pool = nullptr;

  void SetUp() override {
    RegisterGameBehaviours(t.engine->Registry());
    scene = &t.NewScene("Obstacles");
    SceneObject& ground = scene->CreateObject("Ground");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0 and a unit-high obstacle
    // placed at y = 0.5 rests on it.
    ground.GetTransform().SetPosition(Vec3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<BoxCollider>().SetSize(Vec3(60.0f, 1.0f, 60.0f));
    // Built inactive so that the manager, created first when the field goes live, lists every
    // obstacle below it and each obstacle finds the manager above it.
    field = &scene->CreateObject("Field");
    field->SetActive(false);
    manager = &field->AddComponent<ObstacleManager>();
  }
  ~Obstacles() override {
    // The registry and pool are class-wide: the next test must not see this scene's.
    t.engine.reset();
  }

  SceneObject& Prefab(const char* name, const Vec3& position, SceneObject* parent) {
    const auto asset = t.engine->GetResources().Load(name);
    // The quaternion is given w first, so this is no rotation. A null parent puts the copy at the
    // scene's root, live at once and outside the field.
    return scene->Instantiate(asset->Root(), position, Quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
  }
  ObstacleController& Crate(const Vec3& at) {
    return *Prefab("prefabs/obstacles/Crate", at, field).GetComponent<ObstacleController>();
  }
  ExplosiveObstacleController& Barrel(const Vec3& at) {
    return *Prefab("prefabs/obstacles/ExplosiveBarrel", at, field)
                .GetComponent<ExplosiveObstacleController>();
  }
  /// The field goes live and the frame runs every first-frame step.
  void Go() {
    field->SetActive(true);
    t.Frames(1);
  }
  // Counts the effects still in the scene, not the blasts of the whole test: each copy drops out
  // when its timed removal comes.
  int Explosions() const {
    int count = 0;
    for (const auto& root : scene->Roots()) count += root->Name() == "BarrelExplosion" ? 1 : 0;
    return count;
  }
  /// A pool of `count` recording enemies tagged "EnemyRed", filled on the next frame.
  void RecordingPool(int count) {
    auto asset = std::make_shared<Template>();
    asset->name = "RecordingEnemy";
    auto root = std::make_unique<SceneObject>("RecordingEnemy");
    root->SetTag("EnemyRed");
    root->AddComponent<RecordingEnemy>();
    asset->roots.push_back(std::move(root));
    SceneObject& holder = scene->CreateObject("Pool");
    holder.AddComponent<EnemiesManager>();
    pool = &holder.AddComponent<ObjectPooler>();
    // The item is added once the pooler exists but before the frame that fills it. Tests therefore
    // call this ahead of Go(), whose single frame does the filling, and PlaceEnemy only after
    // that.
    pool->itemsToPool.push_back(ObjectPoolItem{TemplateRef{"RecordingEnemy", asset}, count, false});
  }
  RecordingEnemy& PlaceEnemy(const Vec3& at) {
    // The pool must still hold a free enemy, as the result is used unchecked. It is moved before
    // it is activated, so it goes live at its place and not where the pool kept it.
    SceneObject* object = pool->GetPooledObject("EnemyRed");
    object->GetTransform().SetPosition(at);
    object->SetActive(true);
    return *object->GetComponent<RecordingEnemy>();
  }
  SceneObject& Thrown(const char* tag, const Vec3& from, const Vec3& velocity) {
    SceneObject& ball = scene->CreateObject(std::string(tag) + "Ball");
    ball.SetTag(tag);
    ball.GetTransform().SetPosition(from);
    ball.AddComponent<SphereCollider>().SetRadius(0.4f);
    Rigidbody& body = ball.AddComponent<Rigidbody>();
    body.SetMass(5.0f);
    // Without gravity the ball keeps its height and flies straight at its target, 0.2 units a
    // frame at a speed of 10.
    body.SetUseGravity(false);
    body.SetVelocity(velocity);
    return ball;
  }
};

TEST_F(Obstacles, OnlyABombContactPushesAPlainObstacleWhichVanishesThreeSecondsLater) {
  // The three targets stand 6 apart in z, so each ball can only meet the one in its own lane.
  ObstacleController& hit = Crate(Vec3(0.0f, 0.5f, 0.0f));
  ObstacleController& bumped = Crate(Vec3(0.0f, 0.5f, 6.0f));
  ExplosiveObstacleController& barrel = Barrel(Vec3(0.0f, 0.5f, 12.0f));
  Go();
  EXPECT_EQ(hit.rb.Get(), hit.GetComponent<Rigidbody>());
  const Vec3 start = hit.GetTransform().Position();
  Thrown("Bomb", Vec3(-4.0f, 0.5f, 0.0f), Vec3(10.0f, 0.0f, 0.0f));
  Thrown("Untagged", Vec3(-4.0f, 0.5f, 6.0f), Vec3(10.0f, 0.0f, 0.0f));
  Thrown("Bomb", Vec3(-4.0f, 0.5f, 12.0f), Vec3(10.0f, 0.0f, 0.0f));

  int frame = 0;
  // Stopping on the frame that sets the flag makes the hit the zero point for the times below. The
  // ball's front has 3.1 units to go, from x = -3.6 to the crate's side at -0.5, which takes about
  // 16 frames, well inside the limit of 50.
  while (!hit.pushed && frame < 50) {
    t.Frames(1);
    ++frame;
  }
  ASSERT_TRUE(hit.pushed) << "the bomb never reached the crate";
  t.Frames(10);
  EXPECT_GT(hit.GetTransform().Position().x, start.x + 0.05f) << "the contact itself moves it";
  EXPECT_FALSE(bumped.pushed);
  EXPECT_TRUE(barrel.Owner().ActiveSelf()) << "a bomb does not set off an explosive obstacle";
  EXPECT_EQ(Explosions(), 0);

  t.Frames(50 - 10);  // one second after the hit
  EXPECT_FALSE(hit.pushed);
  EXPECT_TRUE(hit.Owner().ActiveSelf());
  t.Frames(100);  // three seconds after the hit
  EXPECT_FALSE(hit.Owner().ActiveSelf());
  EXPECT_TRUE(bumped.Owner().ActiveSelf());
}

TEST_F(Obstacles, AGrowingBombSphereShovesTheCratesItReaches) {
  ObstacleController& near = Crate(Vec3(2.2f, 0.5f, 0.0f));
  // The sphere ends at radius 4 and this crate's near side is 6.5 away, so it must stay untouched.
  // The near crate's side, at 1.7, lies outside the starting radius of 0.5 and is reached only
  // through growth.
  ObstacleController& far = Crate(Vec3(0.0f, 0.5f, 7.0f));
  Go();
  // The static bomb's blast: a kinematic "Bomb" sphere whose radius a tween grows in game time.
  SceneObject& sphere = scene->CreateObject("BlastSphere");
  sphere.SetTag("Bomb");
  sphere.GetTransform().SetPosition(Vec3(0.0f, 0.5f, 0.0f));
  SphereCollider& volume = sphere.AddComponent<SphereCollider>();
  volume.SetRadius(0.5f);
  sphere.AddComponent<Rigidbody>().SetKinematic(true);
  Tween::Float(
      *scene, [&volume] { return volume.Radius(); }, [&volume](float r) { volume.SetRadius(r); },
      4.0f, 1.0f);
  // 1.2 s, a little longer than the tween's one second, so the sphere has reached its full radius.
  t.Frames(60);
  EXPECT_TRUE(near.pushed);
  EXPECT_GT(near.GetTransform().Position().x, 2.4f) << "the sphere itself shoves it";
  EXPECT_FALSE(far.pushed);
}

TEST_F(Obstacles, ASecondPushDoesNotPostponeTheFirstAndAResetDoesNotCancelIt) {
  ObstacleController& crate = Crate(Vec3(2.0f, 0.5f, 3.0f));
  crate.GetTransform().SetRotation(EulerDegrees(Vec3(0.0f, 30.0f, 0.0f)));
  Go();
  // The crate was created at its prefab pose; turning it before the field went live counts.
  const Quat startRotation = crate.startRotation;

  // Each push runs its own sequence: the flag clears after 1 s and the obstacle vanishes after 3
  // s. The second push, at 0.5 s, would do so at 1.5 s and 3.5 s, so the checks tell which of the
  // two sequences acted.
  crate.Push();
  t.Frames(25);  // 0.5 s
  crate.Push();
  struct Step {
    int frames;
    bool pushed;
    bool active;
  };
  // Times after the first push: 0.98 s, 1.02 s, 2.98 s, 3.02 s.
  const Step steps[] = {{24, true, true}, {2, false, true}, {98, false, true}, {2, false, false}};
  // The 25 frames between the pushes are already spent, so the checks fall at frames 49, 51, 149
  // and 151, one on either side of 1 s (frame 50) and of 3 s (frame 150).
  int elapsed = 25;
  for (const Step& s : steps) {
    t.Frames(s.frames);
    elapsed += s.frames;
    EXPECT_EQ(crate.pushed, s.pushed) << "at frame " << elapsed;
    EXPECT_EQ(crate.Owner().ActiveSelf(), s.active) << "at frame " << elapsed;
  }

  // The crate is inactive by now. Moving it away first shows that the reset restores the pose as
  // well as the active flag.
  crate.GetTransform().SetPosition(Vec3(9.0f, 3.0f, 9.0f));
  crate.ResetPosition();
  EXPECT_TRUE(crate.Owner().ActiveSelf());
  const Vec3 at = crate.GetTransform().Position();
  EXPECT_NEAR(at.x, 2.0f, 1e-4f);
  EXPECT_NEAR(at.z, 3.0f, 1e-4f);
  // The dot product of two unit quaternions is 1 when they are equal, so this compares the whole
  // rotation in one number.
  EXPECT_NEAR(glm::dot(crate.GetTransform().Rotation(), startRotation), 1.0f, 1e-4f);
  // Frame 176, or 3.52 s: the second sequence, still running after the reset, takes the restored
  // crate out again.
  t.Frames(25);  // 3.5 s after the first push the second sequence ends
  EXPECT_FALSE(crate.Owner().ActiveSelf());
}

TEST_F(Obstacles, APushedObstacleRemovedWithItsLevelLeavesItsSequenceHarmless) {
  ObstacleController& crate = Crate(Vec3(0.0f, 0.5f, 0.0f));
  Go();
  crate.Push();
  scene->Destroy(*field);  // the level is replaced while the push is pending
  // Four seconds, past the 3 s at which the pending sequence would have switched off the crate
  // that is now destroyed.
  t.Frames(200);
  EXPECT_EQ(scene->Find("Field"), nullptr);
}

TEST_F(Obstacles, RadiusQueriesFilterByClassDistanceAndActivity) {
  ObstacleController& plain = Crate(Vec3(1.0f, 0.5f, 0.0f));
  ExplosiveObstacleController& near = Barrel(Vec3(-1.0f, 0.5f, 0.0f));
  ExplosiveObstacleController& onSphere = Barrel(Vec3(0.0f, 0.5f, 3.0f));
  ExplosiveObstacleController& off = Barrel(Vec3(0.0f, 0.5f, -1.0f));
  SceneObject& shed = scene->CreateObject("Shed", field);
  ExplosiveObstacleController& hidden =
      *Prefab("prefabs/obstacles/ExplosiveBarrel", Vec3(0.0f, 0.5f, 1.0f), &shed)
           .GetComponent<ExplosiveObstacleController>();
  Go();
  // The barrel inside the shed counts too: the manager lists obstacles at any depth below it, not
  // just its direct children.
  ASSERT_EQ(manager->obstacleBaseControllers.size(), 5u);
  EXPECT_EQ(plain.obstacleManager.Get(), manager);
  // Both barrels are 1 away from the centre, so only being inactive can keep them out of the
  // results. One is switched off itself, the other only through its parent, so the query has to go
  // by the state in the hierarchy.
  off.Owner().SetActive(false);
  shed.SetActive(false);

  using List = std::vector<ObstacleBaseController*>;
  const Vec3 centre(0.0f, 0.5f, 0.0f);
  struct Case {
    const TypeInfo* type;
    float radius;
    List expected;
  };
  const Case cases[] = {
      {&ObstacleController::StaticType(), 5.0f, {&plain}},
      {&ExplosiveObstacleController::StaticType(), 5.0f, {&near, &onSphere}},
      {&ObstacleBaseController::StaticType(), 5.0f, {&plain, &near, &onSphere}},
      {&ObstacleBaseController::StaticType(), 3.0f, {&plain, &near}},  // exactly 3 away: out
      {&ObstacleBaseController::StaticType(), 0.0f, {}},
  };
  // The lists are compared in order, and the matches come in the order the obstacles were created
  // under the field. Asking for the base type finds both kinds, while asking for plain obstacles
  // leaves the barrels out.
  for (const Case& c : cases) {
    EXPECT_EQ(manager->GetObstaclesWithinRadius(*c.type, centre, c.radius), c.expected)
        << c.type->Name() << " within " << c.radius;
  }
  (void)hidden;
}

TEST_F(Obstacles, ExplosiveObstaclesDetonateInAChainAndPushTheEnemiesAround) {
  RecordingPool(4);
  // A, B, C three apart with radius 4: A reaches B, B reaches C, A does not reach C.
  ExplosiveObstacleController& a = Barrel(Vec3(0.0f, 0.5f, 0.0f));
  ExplosiveObstacleController& b = Barrel(Vec3(3.0f, 0.5f, 0.0f));
  ExplosiveObstacleController& c = Barrel(Vec3(6.0f, 0.5f, 0.0f));
  ObstacleController& crate = Crate(Vec3(1.5f, 0.5f, 1.0f));
  Go();
  // Each of these two is in reach of one barrel only. The first is about 1.1 from A but just over
  // 4 from B, and the second about 3.04 from C and 6 from B, so one recorded blast each is the
  // right count.
  RecordingEnemy& nearA = PlaceEnemy(Vec3(-1.0f, 1.0f, 0.0f));
  RecordingEnemy& nearC = PlaceEnemy(Vec3(9.0f, 1.0f, 0.0f));
  RecordingEnemy& far = PlaceEnemy(Vec3(20.0f, 1.0f, 0.0f));

  // The whole chain runs inside this call, so the counts and flags below can be checked without
  // running a frame.
  a.Detonate();
  EXPECT_EQ(Explosions(), 3) << "each once";
  for (auto* o : {&a, &b, &c}) EXPECT_FALSE(o->Owner().ActiveSelf());
  // It stands about 1.8 from A, well inside the radius, so it is spared for its kind and not for
  // its distance.
  EXPECT_TRUE(crate.Owner().ActiveSelf()) << "plain obstacles are never detonated";
  ASSERT_EQ(nearA.blasts.size(), 1u);
  EXPECT_EQ(nearA.blasts[0].forcePos, a.GetTransform().Position());
  EXPECT_EQ(nearA.blasts[0].force, a.explosionForce);
  EXPECT_EQ(nearA.blasts[0].radius, a.explosionRadius);
  EXPECT_FALSE(nearA.blasts[0].megaStrike);
  ASSERT_EQ(nearC.blasts.size(), 1u);
  EXPECT_EQ(nearC.blasts[0].forcePos, c.GetTransform().Position());
  EXPECT_TRUE(far.blasts.empty());

  // The effect copies sit at the scene root, where each barrel stood, and clear themselves.
  const auto& roots = scene->Roots();
  ASSERT_EQ(roots.back()->Name(), "BarrelExplosion");
  EXPECT_EQ(roots.back()->Parent(), nullptr);
  // 2.2 s, past the timed removal of the effects at 2 s.
  t.Frames(110);
  EXPECT_EQ(Explosions(), 0);

  manager->ResetPositions();
  for (auto* o : {&a, &b, &c}) EXPECT_TRUE(o->Owner().ActiveSelf());
}

// The blast's effect is copied ahead of its frame; a reset that brings the barrel back copies the
// next one, which plays from its own start as the first did and clears itself the same way.
TEST_F(Obstacles, EveryBlastPlaysItsEffectFromTheStartAlsoAfterAReset) {
  ExplosiveObstacleController& barrel = Barrel(Vec3(0.0f, 0.5f, 0.0f));
  Go();
  std::vector<int> particlesAfterAFrame;
  Ref<SceneObject> previous;
  for (int blast = 0; blast < 2; ++blast) {
    SCOPED_TRACE(blast);
    barrel.Detonate();
    ASSERT_EQ(Explosions(), 1);
    SceneObject& effect = *scene->Roots().back();
    EXPECT_NE(&effect, previous.Get());
    EXPECT_EQ(effect.GetTransform().Position(), barrel.GetTransform().Position());
    // The handle turns null once the object is destroyed, which is how the removal is seen further
    // down; the plain reference must not be used after that.
    const Ref<SceneObject> copy(&effect);
    // Exactly one frame in both rounds, so that the two particle counts are taken at the same age
    // and can be compared for equality.
    t.Frames(1);
    particlesAfterAFrame.push_back(effect.GetComponent<ParticleSystem>()->ParticleCount());
    t.Frames(110);  // its timed removal after 2 s
    EXPECT_FALSE(copy);
    previous = copy;
    // Brings the barrel back, as the blast had switched it off, ready for the next round.
    manager->ResetPositions();
  }
  EXPECT_GT(particlesAfterAFrame[0], 0);
  EXPECT_EQ(particlesAfterAFrame[1], particlesAfterAFrame[0]);
}

TEST_F(Obstacles, AnObstacleResetInMidFlightStandsStillAtItsStartPose) {
  ObstacleController& crate = Crate(Vec3(0.0f, 0.5f, 0.0f));
  Go();
  // In 10 frames, 0.2 s, this lifts the crate by about 1.6 less the fall, clear of the height of 1
  // asserted below.
  crate.rb->SetVelocity(Vec3(0.0f, 8.0f, 6.0f));
  t.Frames(10);
  ASSERT_GT(crate.GetTransform().Position().y, 1.0f);
  crate.Owner().SetActive(false);  // vanished in mid-flight
  manager->ResetPositions();
  // A velocity kept through the reset would show here: in these 0.4 s a speed of 6 would carry the
  // crate 2.4 along z.
  t.Frames(20);
  const Vec3 at = crate.GetTransform().Position();
  EXPECT_NEAR(at.y, 0.5f, 0.02f);
  EXPECT_NEAR(at.z, 0.0f, 0.02f);
  EXPECT_LT(glm::length(crate.rb->Velocity()), 0.05f);
}

TEST_F(Obstacles, AnObstacleSetOffByANestedDetonationGoesOffAgainInTheEarlierList) {
  RecordingPool(2);
  // All three within each other's radius; A lists [B, C], B sets C off, then A's turn for C.
  ExplosiveObstacleController& a = Barrel(Vec3(0.0f, 0.5f, 0.0f));
  Barrel(Vec3(2.0f, 0.5f, 0.0f));
  ExplosiveObstacleController& c = Barrel(Vec3(1.0f, 0.5f, 2.0f));
  Go();
  // About 3.5 from C but 5.6 from A and B, so its blasts count C's detonations alone.
  RecordingEnemy& byC = PlaceEnemy(Vec3(1.0f, 1.0f, 5.5f));  // only C reaches it

  a.Detonate();
  // A, B and C go off once each, and C once more. A took its list before B's turn, so C is still
  // in it although B has set it off and it is already inactive. In the chain test A does not reach
  // C, which is why each barrel there goes off just once.
  EXPECT_EQ(Explosions(), 4);
  ASSERT_EQ(byC.blasts.size(), 2u);
  EXPECT_EQ(byC.blasts[1].forcePos, c.GetTransform().Position());
}

TEST_F(Obstacles, ABlastImpulseOnRealEnemiesFallsWithDistance) {
  SceneObject& holder = Prefab("prefabs/obstacles/EnemyPool", Vec3(0.0f), nullptr);
  pool = holder.GetComponent<ObjectPooler>();
  ExplosiveObstacleController& barrel = Barrel(Vec3(0.0f, 0.5f, 0.0f));
  Go();
  ASSERT_EQ(pool->enemies.size(), 12u);
  auto place = [&](const char* tag, const Vec3& at) {
    SceneObject* o = pool->GetPooledObject(tag);
    o->GetTransform().SetPosition(at);
    o->SetActive(true);
    return o->GetComponent<Rigidbody>();
  };
  // With a radius of 4 the three stand about 1.1, 3.04 and 4.5 away: two inside at clearly
  // different distances and one outside.
  Rigidbody* close = place("EnemyOrange", Vec3(1.0f, 1.0f, 0.0f));
  Rigidbody* further = place("EnemyRed", Vec3(0.0f, 1.0f, -3.0f));
  Rigidbody* outside = place("EnemyRed", Vec3(-4.5f, 1.0f, 0.0f));
  t.Frames(1);

  barrel.Detonate();
  // Read before another physics step, so the velocities show the blast's impulse without friction
  // or collisions altering them.
  const Vec3 vClose = close->Velocity(), vFurther = further->Velocity();
  EXPECT_GT(vClose.x, 0.0f) << "pushed away from the barrel";
  EXPECT_LT(vFurther.z, 0.0f);
  EXPECT_GT(glm::length(vClose), glm::length(vFurther) * 1.5f);
  EXPECT_LT(glm::length(outside->Velocity()), 0.01f) << "beyond the radius: only settling";
  // The two enemies in reach count as dead at once, while their bodies are still there to be
  // thrown.
  EXPECT_EQ(EnemiesManager::Instance()->DiedEnemies(), 2);
  t.Frames(10);
  EXPECT_GT(close->GetTransform().Position().x, 1.05f) << "the push moves it in the world";
}

TEST_F(Obstacles, TheBlastSphereLightsTheFuseOfAnExplosiveObstacle) {
  ExplosiveObstacleController& first = Barrel(Vec3(3.0f, 0.5f, 0.0f));
  ExplosiveObstacleController& second = Barrel(Vec3(6.0f, 0.5f, 0.0f));
  ExplosiveObstacleController& apart = Barrel(Vec3(-6.0f, 0.5f, 0.0f));
  Go();
  SceneObject& sphere = scene->CreateObject("BlastSphere");
  sphere.SetTag("AccidentObject");
  sphere.GetTransform().SetPosition(Vec3(0.0f, 0.5f, 0.0f));
  SphereCollider& volume = sphere.AddComponent<SphereCollider>();
  volume.SetTrigger(true);
  volume.SetRadius(0.5f);
  SceneObject& bomb = scene->CreateObject("Bomb");
  bomb.SetTag("Ball");
  bomb.GetTransform().SetPosition(Vec3(-6.0f, 2.5f, 0.0f));
  bomb.AddComponent<SphereCollider>().SetRadius(1.0f);  // a volume of another tag on a barrel
  t.Frames(3);
  EXPECT_TRUE(first.Owner().ActiveSelf());

  // The first barrel's near side is at x = 2.5 and the second's at 5.5, so a radius of 2.8 touches
  // only the first. The second follows because it stands 3 from the first, within the blast radius
  // of 4.
  volume.SetRadius(2.8f);  // reaches the first barrel only
  t.Frames(3);
  EXPECT_FALSE(first.Owner().ActiveSelf());
  EXPECT_FALSE(second.Owner().ActiveSelf()) << "set off by its neighbour";
  EXPECT_TRUE(apart.Owner().ActiveSelf());
  EXPECT_EQ(Explosions(), 2);
}

TEST_F(Obstacles, TheShippedYardGoesUpInAChainThatKillsItsEnemies) {
  // The yard brings its own manager and goes live at once at the scene's root. The fixture's field
  // stays inactive, so Go() is not called here.
  SceneObject& yard = Prefab("prefabs/obstacles/ObstacleYard", Vec3(0.0f), nullptr);
  t.Frames(3);
  auto& yardManager = *yard.GetComponent<ObstacleManager>();
  ASSERT_EQ(yardManager.obstacleBaseControllers.size(), 6u);
  EnemiesManager& enemies = *EnemiesManager::Instance();
  ASSERT_EQ(enemies.GetEnemiesWithinRadius(Vec3(0.0f), 50.0f).size(), 3u);

  SceneObject& sphere = scene->CreateObject("BlastSphere");
  sphere.SetTag("AccidentObject");
  sphere.GetTransform().SetPosition(Vec3(-1.0f, 0.5f, -3.0f));
  SphereCollider& volume = sphere.AddComponent<SphereCollider>();
  volume.SetTrigger(true);
  volume.SetRadius(3.0f);  // reaches the first barrel, 3.6 away at its near corner
  t.Frames(2);
  // Three of the six obstacles are barrels and all go off, though the sphere is meant to start
  // only one; the rest are the crates checked at the end.
  EXPECT_EQ(Explosions(), 3);
  EXPECT_EQ(enemies.DiedEnemies(), 3);
  t.Frames(105);
  EXPECT_TRUE(enemies.GetEnemiesWithinRadius(Vec3(0.0f), 50.0f).empty()) << "gone after dying";
  for (const char* crate : {"Crate1", "Crate2", "Crate3"}) {
    EXPECT_TRUE(yard.FindChild(crate)->ActiveSelf()) << crate;
  }
}

TEST_F(Obstacles, ADetonationWithoutRegistryEffectOrManagerStillTakesTheObstacleOut) {
  // Created outside the field, so there is no manager above it. No pool is set up, hence no enemy
  // registry, and no effect has been assigned to the bare component.
  SceneObject& loose = scene->CreateObject("Loose");
  ExplosiveObstacleController& alone = loose.AddComponent<ExplosiveObstacleController>();
  // Wide enough to take in the barrel 1 unit away. That barrel stays because neighbours are found
  // through the manager, which this obstacle lacks.
  alone.explosionRadius = 10.0f;
  Barrel(Vec3(1.0f, 0.5f, 0.0f));
  Go();
  ASSERT_EQ(EnemiesManager::Instance(), nullptr);
  ASSERT_EQ(alone.obstacleManager.Get(), nullptr);
  alone.Detonate();
  EXPECT_FALSE(loose.ActiveSelf());
  EXPECT_EQ(Explosions(), 0);
  // The barrel is the only obstacle under the field, so it is the first entry of the manager's
  // list.
  EXPECT_TRUE(manager->obstacleBaseControllers[0]->Owner().ActiveSelf());
}

}  // namespace
}  // namespace rl::game
