// Every shipped level's overview, the view a player reads the level from before the first touch,
// shows what they must watch: the people, the hero's start, the safe zone, a landing pad, the
// obstacles, the enemies' spawns and a dummy stand whole inside the screen on phones from 9:16 to
// 9:21. The accident's moving objects are left out: they may roll or fly in from outside.
// Nor does the home screen's writing cover the people or the safe zone, nor its hint's words the
// hero.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "CameraProjection.h"
#include "game/obstacles/EnemySpawnPoint.h"
#include "game/obstacles/ObstacleBaseController.h"
#include "game/people/RagdollImpactTool.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/ShippedGame.h"

namespace rl::test {
namespace {

/// Something the player must see: a standing cylinder around `base`, sampled on its rims.
struct Sight {
  std::string what;
  Vec3 base;
  Vec2 halfSize;  ///< scene units across x and z
  float height;   ///< scene units
  bool personOrSafeZone = false;
};

void Collect(const SceneObject& object, std::vector<Sight>& out) {
  const Transform& t = object.GetTransform();
  const Vec3 scale = t.LossyScale();
  const std::string& name = object.Name();
  if (object.GetComponent<game::AllyController>() != nullptr) {
    out.push_back({name, t.Position(), Vec2(0.35f), 1.8f, true});
  } else if (object.GetComponent<game::StairDismount>() != nullptr) {
    out.push_back({name, t.Position(), Vec2(0.35f), 1.8f});
  } else if (object.GetComponent<game::ObstacleBaseController>() != nullptr) {
    // Barrels and crates are a unit across and high, centred half a unit up; the rim reaches a
    // crate's corners whichever way it is turned.
    out.push_back({name, t.Position() - Vec3(0, 0.5f, 0), Vec2(0.71f), 1.0f});
  } else if (object.GetComponent<game::EnemySpawnPoint>() != nullptr) {
    out.push_back({name, t.Position() - Vec3(0, 0.5f, 0), Vec2(0.5f), 1.0f});
  } else if (name == "SafeZone" || name == "StartPad" || object.CompareTag("LandingPad")) {
    out.push_back({name, t.Position(), Vec2(scale.x, scale.z) * 0.5f, 0.0f, name == "SafeZone"});
  }
  for (const auto& child : object.Children()) Collect(*child, out);
}

/// Where the sampled rims of `s` land on the screen through `state`, as ScreenPoint gives them.
std::vector<Vec2> RimOnScreen(const Sight& s, const CameraState& state, float aspect) {
  std::vector<Vec2> points;
  for (int step = 0; step < 12; ++step) {
    const float angle = glm::radians(30.0f * float(step));
    const Vec3 rim =
        s.base + Vec3(std::cos(angle) * s.halfSize.x, 0.0f, std::sin(angle) * s.halfSize.y);
    for (const float up : {0.0f, s.height}) {
      points.push_back(ScreenPoint(state, aspect, rim + Vec3(0, up, 0)));
    }
  }
  return points;
}

/// The level's overview: the camera a player reads the level from before the first touch.
VirtualCamera* Overview(SceneObject& instance) {
  for (VirtualCamera* camera : instance.GetComponentsInChildren<VirtualCamera>()) {
    if (camera->Owner().CompareTag("CameraAccidentMain")) return camera;
  }
  return nullptr;
}

class ShippedLevelFraming : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevelFraming, TheOverviewHoldsEveryoneAndEverythingToWatchFromNineBy16To21) {
  const int level = GetParam();
  ShippedLevel l(level);
  SceneObject* instance = l.levels->CurrentLevelInstance();
  ASSERT_NE(instance, nullptr);
  VirtualCamera* overview = Overview(*instance);
  ASSERT_NE(overview, nullptr);
  std::vector<Sight> sights;
  Collect(*instance, sights);
  ASSERT_GE(sights.size(), 4u);  // at least a person, the start pad and the safe zone

  for (const float aspect : {9.0f / 16.0f, 9.0f / 21.0f}) {
    const CameraState state = overview->Evaluate(0.0f, aspect);
    for (const Sight& s : sights) {
      float worst = 0.0f;
      for (const Vec2 p : RimOnScreen(s, state, aspect)) {
        worst = std::max({worst, std::abs(p.x), std::abs(p.y)});
      }
      EXPECT_LE(worst, 1.0f) << s.what << " reaches past the screen's edge at aspect " << aspect
                             << " (1 is the edge)";
    }
  }
}

TEST_P(ShippedLevelFraming, TheHomeScreensWritingLeavesThePeopleAndTheSafeZoneInSight) {
  const int level = GetParam();
  const Vec2 screens[] = {Vec2(540, 960), Vec2(360, 840)};
  struct Writing {
    const char* path;
    bool leavesTheHero;  ///< the hero's start pad too: the hint's words, not the hand beside him
  };
  const Writing writings[] = {{"Overlay/SaveThemAllText", false},
                              {"Overlay/SwipeHelpPanel", false},
                              {"Overlay/SwipeHelpPanel/Hint", true}};
  constexpr int kWritings = std::size(writings);
  ShippedLevel l(level);
  SceneObject* instance = l.levels->CurrentLevelInstance();
  VirtualCamera* overview = Overview(*instance);
  ASSERT_NE(overview, nullptr);
  std::vector<Sight> sights;
  Collect(*instance, sights);

  // The banner pulses to 1.2 times its size once every 1.5 s: what the writing covers is all it
  // covers over one pulse of the home screen (in pixels, y up).
  Rect covered[2][kWritings];
  for (int frame = 0; frame <= 90; ++frame) {
    for (int i = 0; i < 2; ++i) {
      l.t.engine->GetSystem<Input>().SetScreenSize(screens[i]);
      for (int w = 0; w < kWritings; ++w) {
        SceneObject* element = l.t.CurrentScene().Find(writings[w].path);
        ASSERT_TRUE(element != nullptr && element->ActiveInHierarchy()) << writings[w].path;
        const Rect now = element->GetComponent<RectTransform>()->ScreenRect();
        Rect& all = covered[i][w];
        all = frame == 0 ? now : Rect{glm::min(all.min, now.min), glm::max(all.max, now.max)};
      }
    }
    l.Frame();
  }

  for (int i = 0; i < 2; ++i) {
    const Vec2 screen = screens[i];
    const float aspect = screen.x / screen.y;
    const CameraState state = overview->Evaluate(0.0f, aspect);
    for (int w = 0; w < kWritings; ++w) {
      for (const Sight& s : sights) {
        if (!s.personOrSafeZone && !(writings[w].leavesTheHero && s.what == "StartPad")) continue;
        for (const Vec2 p : RimOnScreen(s, state, aspect)) {
          EXPECT_FALSE(covered[i][w].Contains((p + 1.0f) * 0.5f * screen))
              << writings[w].path << " covers " << s.what << " at " << screen.x << " x "
              << screen.y;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevelFraming, ::testing::ValuesIn(ShippedLevelNumbers()),
                         LevelCaseName);

}  // namespace
}  // namespace rl::test
