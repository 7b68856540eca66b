// Copies built ahead enter play as copies made at that moment would, and cost the frame that
// takes them no allocation: neither the entry, nor the routines they start, nor their removal.

#include "platform/core/CopyReserve.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/RoutineFramePool.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateRef.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

/// An effect's behaviour: counts its callbacks in plain numbers (a journal would allocate), and
/// removes its object a while after creation through a routine, as timed effects do (none for
/// `seconds` of 0).
class Effect final : public Behaviour {
  RL_BEHAVIOUR(Effect, Behaviour)
 public:
  static void Describe(FieldList<Effect>& f) {
    f.Field("seconds", &Effect::seconds).Field("part", &Effect::part);
  }
  static inline int destroyed = 0;

  float seconds = 0.1f;
  Ref<SceneObject> part;
  int created = 0, enabled = 0, firstFrames = 0, updates = 0;
  Vec3 positionAtCreation{0.0f};

  void OnCreate() override {
    ++created;
    positionAtCreation = GetTransform().Position();
    if (seconds > 0.0f) StartRoutine(RemoveLater());
  }
  void OnEnable() override { ++enabled; }
  void OnFirstFrame() override { ++firstFrames; }
  void Update() override { ++updates; }
  void OnDestroy() override { ++destroyed; }

 private:
  Routine RemoveLater() {
    co_await WaitForSeconds{seconds};
    GetScene().Destroy(Owner());
  }
};
RL_DEFINE_BEHAVIOUR(Effect)

/// A template of two objects: the root's effect points at the child.
TemplateRef MakeEffectTemplate(const char* name, float seconds) {
  auto source = std::make_shared<Template>();
  source->name = name;
  auto root = std::make_unique<SceneObject>(name);
  SceneObject& part = root->AddChild(std::make_unique<SceneObject>("Part"));
  auto& effect = root->AddComponent<Effect>();
  effect.seconds = seconds;
  effect.part = &part;
  part.AddComponent<Effect>().seconds = seconds > 0.0f ? 10.0f : 0.0f;
  source->roots.push_back(std::move(root));
  return TemplateRef{name, source};
}

const Quat kNoTurn(1.0f, 0.0f, 0.0f, 0.0f);

TEST(CopyReserve, AReadyCopyEntersFreshAtItsPoseAndCostsItsFramesNoAllocation) {
  TestEngine t(0.02f);
  Scene& scene = t.NewScene();
  const TemplateRef blast = MakeEffectTemplate("Blast", 0.1f);
  CopyReserve reserve;
  reserve.Fill(scene, blast, 2);
  ASSERT_EQ(reserve.Ready(), 2u);
  // The scene has run: one copy made at the moment has come and gone.
  scene.Instantiate(*blast.Root(), Vec3(0.0f), kNoTurn);
  t.Frames(8);
  Effect::destroyed = 0;

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const Vec3 at(1.0f + static_cast<float>(round), 0.0f, 3.0f);
    const long before = AllocationCount();
    SceneObject* copy = reserve.Instantiate(scene, blast, at, kNoTurn);
    ASSERT_NE(copy, nullptr);
    Ref<SceneObject> alive(copy);
    auto* effect = copy->GetComponent<Effect>();
    // Created on entry, at the pose, its reference inside the copy, like any new copy.
    EXPECT_EQ(effect->created, 1);
    EXPECT_EQ(effect->enabled, 1);
    EXPECT_EQ(effect->firstFrames, 0);
    EXPECT_EQ(effect->positionAtCreation, at);
    EXPECT_EQ(effect->part.Get(), copy->FindChild("Part"));
    EXPECT_EQ(copy->GetScene(), &scene);
    // Its frames, up to and including its removal by its own routine (whose frame comes from the
    // heap in sanitizer builds).
    t.Frames(8);
    if (RoutineFramePool::kPooled) {
      EXPECT_EQ(AllocationCount() - before, 0);
    }
    EXPECT_FALSE(alive) << "removed after its 0.1 s";
    EXPECT_EQ(Effect::destroyed, 2 * (round + 1)) << "the root's and the part's OnDestroy";
  }
  EXPECT_EQ(reserve.Ready(), 0u);

  // Spent: the next copy is made at the moment, and is just as good.
  SceneObject* made = reserve.Instantiate(scene, blast, Vec3(0.0f), kNoTurn);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetComponent<Effect>()->created, 1);
  EXPECT_EQ(made->GetComponent<Effect>()->part.Get(), made->FindChild("Part"));
}

TEST(CopyReserve, ReadyCopiesServeOnlyTheirTemplate) {
  TestEngine t;
  Scene& scene = t.NewScene();
  const TemplateRef blast = MakeEffectTemplate("Blast", 1.0f);
  const TemplateRef smoke = MakeEffectTemplate("Smoke", 1.0f);
  CopyReserve reserve;
  reserve.Fill(scene, blast, 1);

  // Another template: a copy made at the moment, the ready one kept.
  SceneObject* smokeCopy = reserve.Instantiate(scene, smoke, Vec3(0.0f), kNoTurn);
  ASSERT_NE(smokeCopy, nullptr);
  EXPECT_EQ(smokeCopy->Name(), "Smoke");
  EXPECT_EQ(reserve.Ready(), 1u);

  // Filling again tops up and never overfills; another template replaces the ready copies.
  reserve.Fill(scene, blast, 1);
  EXPECT_EQ(reserve.Ready(), 1u);
  reserve.Fill(scene, smoke, 2);
  EXPECT_EQ(reserve.Ready(), 2u);
  EXPECT_EQ(reserve.Instantiate(scene, smoke, Vec3(0.0f), kNoTurn)->Name(), "Smoke");

  // No template: nothing to copy, nothing ready.
  reserve.Fill(scene, TemplateRef{}, 3);
  EXPECT_EQ(reserve.Ready(), 0u);
  EXPECT_EQ(reserve.Instantiate(scene, TemplateRef{}, Vec3(0.0f), kNoTurn), nullptr);
}

// The scene holds room in its lists for the ready copies of every reserve, so many effects
// entering after the scene has grown by other objects still do not grow its lists.
TEST(CopyReserve, TheSceneHoldsRoomForEveryReservesCopies) {
  TestEngine t;
  Scene& scene = t.NewScene();
  const TemplateRef blast = MakeEffectTemplate("Blast", 0.0f);
  std::vector<std::unique_ptr<CopyReserve>> reserves;
  for (int i = 0; i < 20; ++i) {
    reserves.push_back(std::make_unique<CopyReserve>());
    reserves.back()->Fill(scene, blast, 3);
  }
  // Other objects enter meanwhile and take the lists to their ends.
  for (int i = 0; i < 36; ++i) scene.CreateObject("Crate").AddComponent<Effect>().seconds = 0.0f;
  scene.Instantiate(*blast.Root(), Vec3(0.0f), kNoTurn);  // and one copy made at the moment
  t.Frames(1);

  const long before = AllocationCount();
  for (auto& reserve : reserves) {
    for (int i = 0; i < 3; ++i) reserve->Instantiate(scene, blast, Vec3(0.0f), kNoTurn);
  }
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_EQ(scene.Roots().size(), 37u + 20u * 3u);
}

}  // namespace
}  // namespace rl::test
