/*
 * Runs small scenes through a TestEngine and checks which callbacks behaviours get, in what order,
 * and how the object tree looks afterwards. Probes write lines of the form "label:event" to an
 * attached Journal and also keep a history of their own, which covers what happened before a
 * journal could be attached. The tests mostly set up objects, attach or clear the journal, run a
 * counted number of frames and compare whole sequences, so an extra callback fails as surely as a
 * missing one. Later tests turn to copying, lookups, the kept active flag, reparenting,
 * application pause and allocation counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Probe.h"
#include "platform/core/Scene.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

using Entries = std::vector<std::string>;

/// Writes the engine-driven stages into the journal, so the whole frame order can be read off.
class StageProbe final : public FrameSystem {
 public:
  explicit StageProbe(Journal& journal) : journal_(journal) {}
  void OnInput(Scene*) override { journal_.Add("input"); }
  void OnPhysicsStep(Scene&, float) override { journal_.Add("physics"); }
  void OnTweenStep(Scene&) override { journal_.Add("tweens"); }
  void OnAnimationStep(Scene&) override { journal_.Add("animation"); }
  void OnCameraStep(Scene&) override { journal_.Add("cameras"); }
  void OnRender(Scene*) override { journal_.Add("render"); }

 private:
  // Held by reference, so the journal must outlive this system.
  Journal& journal_;
};

class RoutineProbe final : public Probe {
 public:
  // The base call comes first, so that "first" is in the journal before the routine can write
  // anything.
  void OnFirstFrame() override {
    Probe::OnFirstFrame();
    StartRoutine(Run());
  }
  // Both notes land in frame 2. NextFrame lets the rest of frame 1 go by and resumes after Update
  // and before the tweens; EndOfFrame then puts off the second note until rendering is over.
  Routine Run() {
    co_await NextFrame{};
    Note("routine");
    co_await EndOfFrame{};
    Note("end-of-frame");
  }
};

TEST(SceneLifecycle, OneFrameRunsEveryStageInOrder) {
  Journal journal;  // outlives the engine, whose teardown still reports
  // At 0.02 s a frame, one fixed step falls into each frame, and the expected list counts on it.
  // With the default of 1/60 s, about 0.0167 s, the first frame has no fixed step, so tests that
  // use the default list none.
  TestEngine t(0.02f);
  Scene& scene = t.NewScene();
  // The journal goes on to the constructor of the system, which this call also adds to the scene.
  scene.GetSystem<StageProbe>(journal);
  SceneObject& object = scene.CreateObject("A");
  auto& probe = object.AddComponent<RoutineProbe>();
  probe.journal = &journal;
  journal.Clear();  // creation ran inside AddComponent, before the journal was attached

  // One frame would not do: the routine writes nothing before the second.
  t.Frames(2);
  const Entries expected = {
      // Frame 1: the routine starts on the first frame and waits for the next one.
      "input", "probe:first", "probe:fixed", "physics", "probe:update", "tweens", "animation",
      "probe:late", "cameras", "render",
      // Frame 2.
      "input", "probe:fixed", "physics", "probe:update", "probe:routine", "tweens", "animation",
      "probe:late", "cameras", "render", "probe:end-of-frame"};
  EXPECT_EQ(journal.entries, expected);
}

// Instantiating runs create and enable on the whole copied tree before it returns, while the
// first-frame callbacks wait for the next frame.
TEST(SceneLifecycle, CreationRunsForEveryObjectBeforeAnyFirstFrame) {
  Journal journal;  // outlives the engine, whose teardown still reports
  TestEngine t;
  Scene& scene = t.NewScene();
  SceneObject source("Root");
  auto& a = source.AddComponent<Probe>();
  a.label = "root";
  SceneObject& child = source.AddChild(std::make_unique<SceneObject>("Child"));
  child.AddComponent<Probe>().label = "child";

  SceneObject& copy = scene.Instantiate(source);
  const std::vector<Probe*> probes = copy.GetComponentsInChildren<Probe>();
  ASSERT_EQ(probes.size(), 2u);
  // The history is read here because the copied probes could only be given the journal after
  // Instantiate had returned.
  for (Probe* p : probes) EXPECT_EQ(p->history, (Entries{"create", "enable"}));
  for (Probe* p : probes) p->journal = &journal;
  t.Frames(1);
  // Each stage goes through all objects, parent before child, before the next stage begins: both
  // "first" entries come before either "update". Going object by object would give "root:first",
  // "root:update" and so on.
  EXPECT_EQ(journal.entries, (Entries{"root:first", "child:first", "root:update", "child:update",
                                      "root:late", "child:late"}));
}

TEST(SceneLifecycle, InactiveObjectsGetNoCallbacksUntilActivated) {
  Journal journal;  // outlives the engine, whose teardown still reports
  TestEngine t(0.02f);
  Scene& scene = t.NewScene();
  SceneObject& parent = scene.CreateObject("Parent");
  // The parent is switched off before the child gets its probe, so adding the component runs
  // neither create nor enable; both are held back until activation.
  parent.SetActive(false);
  SceneObject& child = scene.CreateObject("Child", &parent);
  auto& probe = child.AddComponent<Probe>();
  probe.journal = &journal;

  t.Frames(3);
  EXPECT_TRUE(journal.entries.empty());
  // The child's own switch is still on. Only the parent holds it back, which is the difference
  // between the two flags.
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());

  parent.SetActive(true);
  // The callbacks held back run inside SetActive, with no frame in between; the first-frame
  // callback still waits for the frame below.
  EXPECT_EQ(journal.entries, (Entries{"probe:create", "probe:enable"}));
  journal.Clear();
  t.Frames(1);
  EXPECT_EQ(journal.entries, (Entries{"probe:first", "probe:fixed", "probe:update", "probe:late"}));

  journal.Clear();
  parent.SetActive(false);
  t.Frames(1);
  // A whole frame after the switch-off adds nothing but the disable entry: no fixed step, update
  // or late update.
  EXPECT_EQ(journal.entries, (Entries{"probe:disable"}));
}

TEST(SceneLifecycle, DestroyedObjectsLeaveAtTheEndOfTheFrame) {
  Journal journal;  // outlives the engine, whose teardown still reports
  TestEngine t;
  Scene& scene = t.NewScene();
  SceneObject& doomed = scene.CreateObject("Doomed");
  doomed.SetTag("Enemy");
  auto& probe = doomed.AddComponent<Probe>();
  probe.journal = &journal;
  SceneObject& killer = scene.CreateObject("Killer");

  class Killer final : public Probe {
   public:
    SceneObject* victim = nullptr;
    bool sawVictimAlive = false;
    // Destroy only marks the victim. Reading its name straight afterwards shows that the object
    // can still be used for the rest of the frame, with the pending mark already set.
    void Update() override {
      GetScene().Destroy(*victim);
      sawVictimAlive = victim->Name() == "Doomed" && victim->IsDestroyPending();
    }
  };
  auto& k = killer.AddComponent<Killer>();
  k.victim = &doomed;
  // The handle turns false once its object is gone, which a raw pointer could not show.
  Ref<SceneObject> ref(&doomed);
  t.Frames(1);  // the victim updates before the killer: both run, then the victim goes

  // From here on "doomed" and "probe" refer to an object that has been removed, so the checks use
  // only the killer, the handle, the scene and the journal.
  EXPECT_TRUE(k.sawVictimAlive);
  EXPECT_FALSE(ref);
  EXPECT_EQ(scene.FindWithTag("Enemy"), nullptr);
  // Removal disables before it destroys. Only the last two entries are compared, since the
  // victim's ordinary callbacks come before them.
  EXPECT_EQ(journal.entries.back(), "probe:destroy");
  EXPECT_EQ(journal.entries[journal.entries.size() - 2], "probe:disable");
}

// The reverse of the order in the test above: here the killer updates before its victim.
TEST(SceneLifecycle, DestroyPendingObjectsGetNoFurtherCallbacks) {
  Journal journal;  // outlives the engine, whose teardown still reports
  TestEngine t;
  Scene& scene = t.NewScene();
  class Killer final : public Behaviour {
   public:
    SceneObject* victim = nullptr;
    void Update() override { GetScene().Destroy(*victim); }
  };
  // Created before the victim, so its Update runs first and the victim is already pending when its
  // own turn comes.
  auto& killer = scene.CreateObject("First").AddComponent<Killer>();
  SceneObject& second = scene.CreateObject("Second");
  auto& victim = second.AddComponent<Probe>();
  victim.journal = &journal;
  killer.victim = &second;
  t.Frames(1);
  // "first" is there because first-frame callbacks run for all objects before any Update. The
  // update and late entries are missing because the mark takes effect within the same frame.
  EXPECT_EQ(journal.entries, (Entries{"probe:first", "probe:disable", "probe:destroy"}));
}

// A reference to an object that is copied along must lead to its copy; a reference to anything
// else must keep its target.
TEST(SceneLifecycle, CopyRepointsReferencesInsideTheCopyAndKeepsOthers) {
  TestEngine t;
  Scene& scene = t.NewScene();
  SceneObject& outside = scene.CreateObject("Outside");
  SceneObject source("Root");
  SceneObject& inner = source.AddChild(std::make_unique<SceneObject>("Inner"));
  auto& toInner = source.AddComponent<Probe>();
  toInner.target = &inner;
  toInner.speed = 3.5f;
  auto& toOutside = inner.AddComponent<Probe>();
  // The target lies outside the copied tree, so there is no counterpart to point to.
  toOutside.target = &outside;

  SceneObject& copy = scene.Instantiate(source);
  SceneObject* copiedInner = copy.FindChild("Inner");
  ASSERT_NE(copiedInner, nullptr);
  // Still pointing at the source's inner object would tie the copy to an object it does not own.
  EXPECT_EQ(copy.GetComponent<Probe>()->target.Get(), copiedInner);
  EXPECT_EQ(copy.GetComponent<Probe>()->speed, 3.5f);
  EXPECT_EQ(copiedInner->GetComponent<Probe>()->target.Get(), &outside);
  EXPECT_EQ(toInner.target.Get(), &inner);  // the source is untouched
}

TEST(SceneLifecycle, LookupsGoDepthFirstAndSkipInactiveObjects) {
  TestEngine t;
  Scene& scene = t.NewScene();
  SceneObject& root = scene.CreateObject("Root");
  SceneObject& a = scene.CreateObject("A", &root);
  SceneObject& a1 = scene.CreateObject("A1", &a);
  SceneObject& b = scene.CreateObject("B", &root);
  a1.AddComponent<DerivedProbe>().label = "a1";
  b.AddComponent<Probe>().label = "b";
  SceneObject& hidden = scene.CreateObject("Hidden", &root);
  hidden.AddComponent<Probe>().label = "hidden";
  hidden.SetActive(false);

  // Depth first: A's grandchild comes before B; derived types match the base type.
  EXPECT_EQ(root.GetComponentInChildren<Probe>()->label, "a1");
  std::vector<std::string> labels;
  for (Probe* p : root.GetComponentsInChildren<Probe>()) labels.push_back(p->label);
  EXPECT_EQ(labels, (std::vector<std::string>{"a1", "b"}));
  // With true, inactive objects are included: a1, b and hidden make 3.
  EXPECT_EQ(root.GetComponentsInChildren<Probe>(true).size(), 3u);
  EXPECT_EQ(root.GetComponentInChildren<DerivedProbe>()->label, "a1");
  // Matching goes one way: a DerivedProbe is found as a Probe, but a plain Probe is not found as a
  // DerivedProbe.
  EXPECT_EQ(b.GetComponent<DerivedProbe>(), nullptr);
  // The object the search starts from is skipped as well when it is inactive.
  EXPECT_EQ(hidden.GetComponentInChildren<Probe>(), nullptr);
  // Ancestors, nearest first.
  root.AddComponent<Probe>().label = "root";
  // The search upwards begins at the object itself, so a1 finds its own component. A has none and
  // goes on to the root.
  EXPECT_EQ(a1.GetComponentInParent<DerivedProbe>()->label, "a1");
  EXPECT_EQ(a.GetComponentInParent<Probe>()->label, "root");
  EXPECT_EQ(scene.FindObjectOfType<DerivedProbe>()->label, "a1");
}

/// The flag as its definition has it, walked up afresh: this object and every ancestor active.
bool ActiveByWalking(const SceneObject& object) {
  for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
    if (!o->ActiveSelf()) return false;
  }
  return true;
}

/// Every object below `root` agrees with the walk, and so does every behaviour on it.
void ExpectFlagsAgree(const SceneObject& root, const std::string& step) {
  EXPECT_EQ(root.ActiveInHierarchy(), ActiveByWalking(root)) << step << ": " << root.Name();
  for (const auto& b : root.Behaviours()) {
    // A pending destroy counts against the behaviours only; the object's own flag, compared above,
    // still follows the walk until the object is removed.
    const bool expected = b->Enabled() && ActiveByWalking(root) && !root.IsDestroyPending();
    EXPECT_EQ(b->IsActiveAndEnabled(), expected) << step << ": " << root.Name();
  }
  for (const auto& child : root.Children()) ExpectFlagsAgree(*child, step);
}

// The active flag in the hierarchy is kept, not walked up on every question: every change above
// an object must reach it, and its behaviours' callbacks must follow.
TEST(SceneLifecycle, ActiveFlagFollowsEveryChangeAboveIt) {
  TestEngine t;
  Scene& scene = t.NewScene();
  // A chain A > B > C > D, with Other beside it as a second parent to move and create things
  // under.
  SceneObject& a = scene.CreateObject("A");
  SceneObject& b = scene.CreateObject("B", &a);
  SceneObject& c = scene.CreateObject("C", &b);
  SceneObject& d = scene.CreateObject("D", &c);
  SceneObject& other = scene.CreateObject("Other");
  auto& probe = c.AddComponent<Probe>();
  d.AddComponent<Probe>();
  SceneObject source("Copied");
  // The copied tree brings an inactive object with a behaviour below it, so a copy's flags depend
  // on its own switches as well as on the new parent.
  source.AddChild(std::make_unique<SceneObject>("Off")).SetActive(false);
  source.Children()[0]->AddChild(std::make_unique<SceneObject>("BelowOff")).AddComponent<Probe>();

  // The steps build on one another and must stay in this order; each starts from the state the one
  // before left behind.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"deactivate a grandparent", [&] { b.SetActive(false); }},
      {"deactivate below an inactive one", [&] { d.SetActive(false); }},
      {"reactivate the grandparent", [&] { b.SetActive(true); }},
      {"move under an inactive object",
       [&] {
         // Switched off before the move, so that C goes from active to inactive through the new
         // parent alone.
         other.SetActive(false);
         c.SetParent(&other);
       }},
      {"move to the top level", [&] { c.SetParent(nullptr); }},
      {"move back under the chain", [&] { c.SetParent(&b, false); }},
      {"create under an inactive object", [&] { scene.CreateObject("New", &other); }},
      {"copy under an inactive object", [&] { scene.Instantiate(source, &other); }},
      {"copy at the top level", [&] { scene.Instantiate(source); }},
      {"activate what holds the copy", [&] { other.SetActive(true); }},
      {"reactivate the leaf", [&] { d.SetActive(true); }},
      {"destroy the top", [&] { scene.Destroy(a); }},
  };
  for (const auto& [name, step] : steps) {
    step();
    // The whole scene is compared after every step, so a flag left stale anywhere is reported with
    // the name of the step that caused it.
    for (const auto& root : scene.Roots()) ExpectFlagsAgree(*root, name);
  }
  // C went inactive with its grandparent and with the move, and came back each time.
  EXPECT_EQ(probe.history, (std::vector<std::string>{"create", "enable", "disable", "enable",
                                                     "disable", "enable"}));
  // Until now A was only marked, which is why the history above ends in "enable". This frame
  // removes A with B, C and D, so "probe" must not be read after it.
  t.Frames(1);
  EXPECT_EQ(scene.Find("A"), nullptr);
  for (const auto& root : scene.Roots()) ExpectFlagsAgree(*root, "after removal");
}

TEST(SceneLifecycle, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
  TestEngine t;
  Scene& scene = t.NewScene();
  SceneObject& parent = scene.CreateObject("Parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  parent.GetTransform().SetRotation(EulerDegrees({0, 90, 0}));
  parent.GetTransform().SetLocalScale({2, 2, 2});
  SceneObject& child = scene.CreateObject("Child");
  child.GetTransform().SetPosition({1, 2, 3});
  child.GetTransform().SetRotation(EulerDegrees({0, 30, 0}));

  // With true the world pose is kept and the local values are worked out anew: the child's height
  // of 2 becomes a local 2 / 2 = 1 under the parent's scale of 2.
  child.SetParent(&parent, true);
  EXPECT_NEAR(glm::distance(child.GetTransform().Position(), Vec3(1, 2, 3)), 0.0f, 1e-4f);
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::abs(glm::dot(child.GetTransform().Rotation(), EulerDegrees({0, 30, 0}))), 1.0f,
              1e-5f);
  EXPECT_NEAR(glm::distance(child.GetTransform().LossyScale(), Vec3(1)), 0.0f, 1e-5f);

  // Read before detaching: with false these local values stay as they are and, with no parent
  // left, become the world position.
  const Vec3 local = child.GetTransform().LocalPosition();
  child.SetParent(nullptr, false);
  EXPECT_EQ(child.GetTransform().Position(), local);
  EXPECT_EQ(child.Parent(), nullptr);
  EXPECT_EQ(scene.Find("Child"), &child);
}

TEST(SceneLifecycle, ApplicationPauseReachesEveryLiveBehaviour) {
  Journal journal;  // outlives the engine, whose teardown still reports
  TestEngine t;
  Scene& scene = t.NewScene();
  auto& live = scene.CreateObject("Live").AddComponent<Probe>();
  live.journal = &journal;
  SceneObject& off = scene.CreateObject("Off");
  auto& sleeping = off.AddComponent<Probe>();
  sleeping.label = "off";
  sleeping.journal = &journal;
  off.SetActive(false);
  // Drops the disable entry that switching "Off" has just written.
  journal.Clear();
  t.engine->SetApplicationPaused(true);
  t.engine->SetApplicationPaused(false);
  // No frame is run, so the calls themselves deliver the news. Nothing from "off" appears, as its
  // object is inactive.
  EXPECT_EQ(journal.entries, (Entries{"probe:paused", "probe:resumed"}));
}

// Switching objects off and on walks their hierarchies while callbacks may change them, and
// removing objects walks them again: once a scene has run, none of it allocates, also when one
// object's OnEnable switches another on in the middle of a walk.
TEST(SceneLifecycle, SwitchingAndRemovingObjectsAllocatesNothingOnceTheSceneHasRun) {
  TestEngine t;
  Scene& scene = t.NewScene();
  class SwitchesOn final : public Behaviour {
   public:
    SceneObject* other = nullptr;
    int enables = 0;
    void OnEnable() override {
      ++enables;
      // Starts a second walk while the one that led to this call is still under way.
      if (other != nullptr) other->SetActive(true);
    }
    void OnDisable() override {
      if (other != nullptr) other->SetActive(false);
    }
  };
  SceneObject& root = scene.CreateObject("Root");
  SceneObject& child = scene.CreateObject("Child", &root);
  scene.CreateObject("Grandchild", &child).AddComponent<SwitchesOn>();
  SceneObject& other = scene.CreateObject("Other");
  scene.CreateObject("OtherChild", &other).AddComponent<SwitchesOn>();
  auto& trigger = child.AddComponent<SwitchesOn>();
  // Set only after the component has been enabled once, so that first enable switches nothing.
  trigger.other = &other;
  std::vector<SceneObject*> doomed;
  for (int i = 0; i < 6; ++i) {
    // Even ones stand at the top level and odd ones under Root, three of each, so both kinds of
    // removal are covered.
    SceneObject& d = scene.CreateObject("Doomed", i % 2 == 0 ? nullptr : &root);
    d.AddComponent<SwitchesOn>();
    scene.CreateObject("DoomedChild", &d).AddComponent<SwitchesOn>();
    doomed.push_back(&d);
  }
  // One round off and on and one frame before counting starts. Nothing is destroyed here, so the
  // count below includes the very first removal.
  root.SetActive(false);
  root.SetActive(true);
  t.Frames(1);

  const long before = AllocationCount();
  for (int i = 0; i < 3; ++i) {
    root.SetActive(false);
    EXPECT_FALSE(other.ActiveSelf());
    root.SetActive(true);
    EXPECT_TRUE(other.ActiveSelf());
    // Each round takes one object from the top level and one from under Root; three rounds use up
    // all six.
    scene.Destroy(*doomed[static_cast<std::size_t>(2 * i)]);
    scene.Destroy(*doomed[static_cast<std::size_t>(2 * i + 1)]);
    t.Frames(1);
  }
  EXPECT_EQ(AllocationCount() - before, 0);
  // Once when added, once in the round before counting and three times in the loop: 1 + 1 + 3 = 5.
  EXPECT_EQ(trigger.enables, 5);
  // Root and Other are left at the top level, and Child under Root.
  EXPECT_EQ(scene.Roots().size(), 2u);
  EXPECT_EQ(root.Children().size(), 1u);
}

}  // namespace
}  // namespace rl::test
