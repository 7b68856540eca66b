/*
 * Checks rays and sphere overlaps against one column of three boxes: a trigger on top, the ground
 * below it, and a kinematic box on another layer underneath. The fixture builds the column, a
 * table of cases varies the layers, the trigger choice and the length of a single ray, and the
 * remaining tests cover hits in order, reuse of a result list, moved objects and overlaps. Most
 * expected values follow from the heights set up in the fixture.
 */
#include "PhysicsFixture.h"
#include "tests/support/CountingAllocator.h"

namespace rl::test {
namespace {

class Queries : public PhysicsTest {
 protected:
  // No frame is run here, so the tests that query straight away also show that new colliders are
  // found before the first step.
  void SetUp() override {
    Ground(0, 0.0f);                                            // top at y = 0, layer 0
    SceneObject& low = Object("Low", Vec3(0.0f, -2.5f, 0.0f));  // top at y = -2, layer 3
    low.SetLayer(3);
    Box(low, Vec3(4.0f, 1.0f, 4.0f));
    lowBody = &Body(low, true);
    SceneObject& zone = Object("Zone", Vec3(0.0f, 2.0f, 0.0f));  // top at y = 2.5
    Box(zone, Vec3(1.0f), true);
  }
  Rigidbody* lowBody = nullptr;
  // Ten above the ground's top, so a hit's distance is 10 minus the height of the face it meets:
  // 7.5 for Zone, 10 for Ground, 12 for Low.
  const Vec3 origin{0.0f, 10.0f, 0.0f};
  const Vec3 down{0.0f, -1.0f, 0.0f};
};

struct RayCase {
  const char* name;
  LayerMask layers;
  QueryTriggers triggers;
  float maxDistance;
  const char* expected;  ///< the object hit, or "" for none
  float distance;
};

class DownwardRay : public Queries, public ::testing::WithParamInterface<RayCase> {};

TEST_P(DownwardRay, HitsOnlyWhatTheLayersAndTriggerChoiceAllow) {
  const RayCase& c = GetParam();
  const auto hit = World().Raycast(origin, down, c.maxDistance, c.layers, c.triggers);
  // Cases that expect a miss end here, as there is no hit to look into.
  if (*c.expected == '\0') {
    EXPECT_FALSE(hit.has_value());
    return;
  }
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->Owner().Name(), c.expected);
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  ExpectNear(origin + down * c.distance, hit->point, 1e-3f);
  ExpectNear(Vec3(0.0f, 1.0f, 0.0f), hit->normal, 1e-3f);
  EXPECT_EQ(hit->rigidbody, hit->collider->AttachedRigidbody());
}

constexpr float kFar = std::numeric_limits<float>::infinity();
// The ray of 7.0 stops half a unit short of Zone's top at 7.5, the nearest thing it could meet.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownwardRay,
    ::testing::Values(
        RayCase{"EverythingHitsTheTrigger", kAllLayers, QueryTriggers::Collide, kFar, "Zone", 7.5f},
        RayCase{"IgnoringTriggersHitsTheGround", kAllLayers, QueryTriggers::Ignore, kFar, "Ground",
                10.0f},
        RayCase{"LayerThreeOnly", LayerBit(3), QueryTriggers::Collide, kFar, "Low", 12.0f},
        RayCase{"LayerZeroOrThreeWithoutTriggers", LayerBit(0) | LayerBit(3), QueryTriggers::Ignore,
                kFar, "Ground", 10.0f},
        RayCase{"AnEmptyLayerHitsNothing", LayerBit(5), QueryTriggers::Collide, kFar, "", 0.0f},
        RayCase{"TooShort", kAllLayers, QueryTriggers::Collide, 7.0f, "", 0.0f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Queries, AllHitsComeNearestFirstAndCarryTheirBodies) {
  const std::vector<RaycastHit> hits = World().RaycastAll(origin, down);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->Owner().Name(), "Zone");
  EXPECT_EQ(hits[1].collider->Owner().Name(), "Ground");
  EXPECT_EQ(hits[2].collider->Owner().Name(), "Low");
  EXPECT_EQ(hits[2].rigidbody, lowBody);
  EXPECT_EQ(hits[1].rigidbody, nullptr);
  EXPECT_LT(hits[0].distance, hits[1].distance);
  EXPECT_LT(hits[1].distance, hits[2].distance);

  const std::vector<RaycastHit> solid =
      World().RaycastAll(origin, down, kFar, LayerBit(0), QueryTriggers::Ignore);
  ASSERT_EQ(solid.size(), 1u);
  EXPECT_EQ(solid[0].collider->Owner().Name(), "Ground");
}

TEST_F(Queries, AllHitsIntoAKeptListMatchAndAllocateNothingOnceItHasGrown) {
  const std::vector<RaycastHit> fresh = World().RaycastAll(origin, down);
  // Starts with one stale entry, so the first call must drop it as well as grow the list to three.
  // Growing may allocate, which is why only the second call is counted.
  std::vector<RaycastHit> kept(1);  // whatever it held before goes
  World().RaycastAll(origin, down, kFar, kAllLayers, QueryTriggers::Collide, kept);
  const long before = AllocationCount();
  World().RaycastAll(origin, down, kFar, kAllLayers, QueryTriggers::Collide, kept);
  EXPECT_EQ(AllocationCount() - before, 0);
  ASSERT_EQ(kept.size(), fresh.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(kept[i].collider, fresh[i].collider);
    EXPECT_EQ(kept[i].rigidbody, fresh[i].rigidbody);
    EXPECT_FLOAT_EQ(kept[i].distance, fresh[i].distance);
    ExpectNear(fresh[i].point, kept[i].point, 1e-5f);
  }
  World().RaycastAll(origin, down, 7.0f, kAllLayers, QueryTriggers::Collide, kept);
  EXPECT_TRUE(kept.empty()) << "a ray that meets nothing leaves the list empty";
}

TEST_F(Queries, RaysFollowObjectsMovedByCodeAfterTheNextStep) {
  SceneObject& zone = *scene.Find("Zone");
  zone.GetTransform().SetPosition(Vec3(20.0f, 2.0f, 0.0f));
  // The new transform reaches the world in a step; without this frame the ray could still meet
  // Zone at its old place.
  t.Frames(1);
  const auto hit = World().Raycast(origin, down);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->Owner().Name(), "Ground");
  // A layer change is seen at once.
  scene.Find("Ground")->SetLayer(4);
  // The mask takes every layer but 4, where the ground has just gone, so the ray passes through it
  // to Low.
  const auto below = World().Raycast(origin, down, kFar, ~LayerBit(4));
  ASSERT_TRUE(below.has_value());
  EXPECT_EQ(below->collider->Owner().Name(), "Low");
}

TEST_F(Queries, OverlapSphereFindsTouchingCollidersOnTheLayersAsked) {
  // The sphere spans y from -1.8 to 2.2: it crosses the ground's top at 0 and Zone's underside at
  // 1.5, and stops 0.2 short of Low's top at -2.
  const std::vector<Collider*> all = World().OverlapSphere(Vec3(0.0f, 0.2f, 0.0f), 2.0f);
  ASSERT_EQ(all.size(), 2u);  // the ground below and the zone above; the low box is out of reach
  EXPECT_EQ(all[0]->Owner().Name(), "Ground");
  EXPECT_EQ(all[1]->Owner().Name(), "Zone");
  const std::vector<Collider*> solids =
      World().OverlapSphere(Vec3(0.0f, 0.2f, 0.0f), 2.0f, kAllLayers, QueryTriggers::Ignore);
  EXPECT_EQ(solids.size(), 1u);
  EXPECT_TRUE(World().OverlapSphere(Vec3(0.0f, 0.2f, 0.0f), 2.0f, LayerBit(3)).empty());
}

}  // namespace
}  // namespace rl::test
