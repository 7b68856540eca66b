// What a player sees of each shipped level's accident, checked the same way for any level: every
// accident object moves towards its marker and turns when its level gives it a turn, in both
// stages; each effect appears where its object is; and a retry after the failure leaves nothing
// of the failed try in the scene and plays the same stages again.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/accidents/AccidentController.h"
#include "game/accidents/AccidentMovingObject.h"
#include "game/accidents/AccidentTrigger.h"
#include "game/accidents/AccidentTwoObjects.h"
#include "game/flow/GameEventFeedback.h"
#include "platform/core/Scene.h"
#include "tests/support/ShippedGame.h"

namespace rl::test {
namespace {

using game::AccidentController;

/// Degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b) {
  const Quat d = glm::inverse(a) * b;
  return glm::degrees(2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

float Across(const Vec3& a, const Vec3& b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

bool Turns(const Vec3& degrees) {
  return glm::length(degrees) > 1.0f;
}

/// An accident object and what its level asks of it in each stage.
struct Watched {
  std::string name;
  SceneObject* object = nullptr;
  const SceneObject* target1 = nullptr;
  Vec3 turn1{0.0f};
  const SceneObject* target2 = nullptr;
  Vec3 turn2{0.0f};
  float rise2 = 0.0f;
  // What was seen of it in the stage being watched.
  Vec3 from{0.0f};
  Quat facing{1.0f, 0.0f, 0.0f, 0.0f};
  float closest = 0.0f;
  float moved = 0.0f;
  float turned = 0.0f;

  void BeginStage(const SceneObject* target) {
    from = object->GetTransform().Position();
    facing = object->GetTransform().Rotation();
    closest = target != nullptr ? Across(from, target->GetTransform().Position()) : 0.0f;
    moved = turned = 0.0f;
  }
  void See(const SceneObject* target) {
    const Transform& t = object->GetTransform();
    if (target != nullptr) {
      closest = std::min(closest, Across(t.Position(), target->GetTransform().Position()));
    }
    moved = std::max(moved, glm::length(t.Position() - from));
    turned = std::max(turned, AngleBetween(facing, t.Rotation()));
  }
};

// The split accident's halves wait for their cues, whose delays are level data: its own test
// follows them.
std::vector<Watched> AccidentObjects(AccidentController& accident) {
  std::vector<Watched> out;
  if (auto* m = dynamic_cast<game::AccidentMovingObject*>(&accident)) {
    out.push_back({"the moving object", m->accidentObject.Get(), m->moveTo.Get(), m->rotation1,
                   m->moveTo.Get(), m->rotation2, m->additionalHeight2});
  }
  if (auto* two = dynamic_cast<game::AccidentTwoObjects*>(&accident)) {
    out.push_back({"object 1", two->accidentObject.Get(), two->moveTo.Get(), two->rotation1,
                   two->moveToMore.Get(), two->rotation2, two->additionalHeight2});
    out.push_back({"object 2", two->accidentObjectSecondary.Get(), two->moveTo2.Get(),
                   two->rotation1object2, two->moveTo2.Get(), two->rotation2object2,
                   two->additionalHeight2object2});
  }
  std::erase_if(out, [](const Watched& w) { return w.object == nullptr; });
  return out;
}

/// How many objects of each name stand at the scene's root (the effect copies among them).
std::map<std::string, int> Roots(Scene& scene) {
  std::map<std::string, int> names;
  for (const auto& root : scene.Roots()) {
    if (!root->IsDestroyPending() && root->ActiveSelf()) ++names[root->Name()];
  }
  return names;
}

void ExpectEffectAt(const Ref<SceneObject>& effect, const SceneObject& object, const char* what) {
  if (!effect) return;  // a level may leave the effect out
  EXPECT_LT(glm::length(effect->GetTransform().Position() - object.GetTransform().Position()), 2.0f)
      << what << " appeared away from " << object.Name();
}

/// Plays stage 1 from the first touch to the trigger and stage 2 for a second after it,
/// checking each object's moves and turns and where the effects appear.
void WatchBothStages(ShippedLevel& f, AccidentController& accident, std::vector<Watched>& objects,
                     const char* attempt) {
  SCOPED_TRACE(attempt);
  f.Start();
  if (SceneObject* object = accident.accidentObject.Get()) {
    ExpectEffectAt(accident.effectStage1Instance, *object, "the first stage's effect");
  }
  for (Watched& w : objects) w.BeginStage(w.target1);
  const float stage1Start = f.now;
  ASSERT_TRUE(f.RunUntil(20.0f, [&] {
    // The frame the trigger fires already moves the second stage: it is not looked at here.
    if (f.levels->CurrentAccidentTrigger()->started) return true;
    for (Watched& w : objects) w.See(w.target1);
    return false;
  })) << "the trigger never fired";
  if (SceneObject* object = accident.accidentObject.Get()) {
    ExpectEffectAt(accident.mainEffectInstance, *object, "the main effect");
  }
  const bool stage1Seen = f.now - stage1Start > 0.1f;
  for (const Watched& w : objects) {
    if (!stage1Seen) break;
    if (w.target1 != nullptr && Across(w.from, w.target1->GetTransform().Position()) > 0.5f) {
      EXPECT_LT(w.closest, Across(w.from, w.target1->GetTransform().Position()) - 0.1f)
          << w.name << " did not move towards its marker in the first stage";
    }
    if (Turns(w.turn1)) {
      EXPECT_GT(w.turned, 1.0f) << w.name << " did not turn in the first stage";
    }
  }

  for (Watched& w : objects) w.BeginStage(w.target2);
  f.RunUntil(1.0f, [&] {
    for (Watched& w : objects) w.See(w.target2);
    return false;
  });
  for (const Watched& w : objects) {
    const bool goes =
        w.target2 != nullptr &&
        (Across(w.from, w.target2->GetTransform().Position()) > 0.5f || std::abs(w.rise2) > 0.1f);
    if (goes) {
      EXPECT_GT(w.moved, 0.01f) << w.name << " stood still in the second stage";
    }
    if (Turns(w.turn2)) {
      EXPECT_GT(w.turned, 0.5f) << w.name << " did not turn in the second stage";
    }
  }
}

class ShippedAccident : public ::testing::TestWithParam<int> {};

TEST_P(ShippedAccident, ObjectsMoveAndTurnEffectsAppearAtThemAndARetryLeavesNoTraceOfTheFirstTry) {
  ShippedLevel f(GetParam());
  AccidentController* accident = f.levels->CurrentAccidentController();
  ASSERT_NE(accident, nullptr);
  std::vector<Watched> objects = AccidentObjects(*accident);
  std::vector<std::pair<Vec3, Quat>> poses;
  for (const Watched& w : objects) {
    poses.emplace_back(w.object->GetTransform().Position(), w.object->GetTransform().Rotation());
  }
  f.Wait(1.5f);  // the people's delayed reset and the pool settle
  const std::map<std::string, int> loaded = Roots(f.t.CurrentScene());

  WatchBothStages(f, *accident, objects, "first try");
  ASSERT_TRUE(f.RunUntil(40.0f, [&] { return f.died.has_value(); })) << "nobody was hit";
  f.Wait(0.2f);  // a player quick on the retry button, while the crash still shows
  f.Press("RestartButton");
  // The crash's shake, flash and copy belong to the try just left (a barrel's blast is left to
  // burn out, and it does within the second below).
  const auto* feedback = f.t.CurrentScene().FindObjectOfType<game::GameEventFeedback>();
  ASSERT_TRUE(feedback != nullptr && feedback->playerDieEffect.Root() != nullptr);
  const std::string crash = feedback->playerDieEffect.Root()->Name();
  EXPECT_EQ(Roots(f.t.CurrentScene())[crash], 0) << "the crash still shows after the retry";
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const Transform& t = objects[i].object->GetTransform();
    EXPECT_LT(glm::length(t.Position() - poses[i].first), 1e-3f)
        << objects[i].name << " is not back where it started";
    EXPECT_LT(AngleBetween(t.Rotation(), poses[i].second), 0.1f)
        << objects[i].name << " kept the turn of the failed try";
  }
  f.Wait(1.5f);
  EXPECT_EQ(Roots(f.t.CurrentScene()), loaded) << "something of the failed try came back";

  WatchBothStages(f, *accident, objects, "retry");
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedAccident, ::testing::ValuesIn(ShippedLevelNumbers()),
                         LevelCaseName);

}  // namespace
}  // namespace rl::test
