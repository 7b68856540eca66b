// Every shipped level's overview, the view a player reads the level from before the first touch,
// shows what they must watch: the people, the hero's start, the safe zone, a landing pad, the
// obstacles, the enemies' spawns and a dummy stand whole inside the screen on phones from 9:16 to
// 9:21. The accident's moving objects are left out: they may roll or fly in from outside.
// Nor does the home screen's writing cover the people, the safe zone or any accident object in
// sight, nor its hint's words the hero.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "AccidentObjects.h"
#include "CameraProjection.h"
#include "game/obstacles/EnemySpawnPoint.h"
#include "game/obstacles/ObstacleBaseController.h"
#include "game/people/RagdollImpactTool.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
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

/// A piece of the home screen's writing, and whether it must leave the hero's start pad in sight
/// too (the hint's words, not the hand beside him).
struct Writing {
  const char* path;
  bool leavesTheHero;
};
constexpr Writing kWritings[] = {{"Overlay/SaveThemAllText", false},
                                 {"Overlay/SwipeHelpPanel", false},
                                 {"Overlay/SwipeHelpPanel/Hint", true},
                                 {"Overlay/LevelBar", false}};
constexpr int kWritingCount = std::size(kWritings);

/// Phones from 9:16 to 9:21, and the one in between the levels were tried on.
const Vec2 kScreens[] = {Vec2(540, 960), Vec2(360, 840), Vec2(390, 844)};
constexpr int kScreenCount = std::size(kScreens);

/// What each piece of writing covers on each screen over one pulse of the home screen: the
/// banner pulses to 1.2 times its size once every 1.5 s (in pixels, y up).
struct WritingCover {
  Rect rects[kScreenCount][kWritingCount];
};

void CoverOverOnePulse(ShippedLevel& l, WritingCover& cover) {
  for (int frame = 0; frame <= 90; ++frame) {
    for (int i = 0; i < kScreenCount; ++i) {
      l.t.engine->GetSystem<Input>().SetScreenSize(kScreens[i]);
      for (int w = 0; w < kWritingCount; ++w) {
        SceneObject* element = l.t.CurrentScene().Find(kWritings[w].path);
        ASSERT_TRUE(element != nullptr && element->ActiveInHierarchy()) << kWritings[w].path;
        const Rect now = element->GetComponent<RectTransform>()->ScreenRect();
        Rect& all = cover.rects[i][w];
        all = frame == 0 ? now : Rect{glm::min(all.min, now.min), glm::max(all.max, now.max)};
      }
    }
    l.Frame();
  }
}

TEST_P(ShippedLevelFraming, TheHomeScreensWritingLeavesThePeopleAndTheSafeZoneInSight) {
  const int level = GetParam();
  ShippedLevel l(level);
  SceneObject* instance = l.levels->CurrentLevelInstance();
  VirtualCamera* overview = Overview(*instance);
  ASSERT_NE(overview, nullptr);
  std::vector<Sight> sights;
  Collect(*instance, sights);
  WritingCover cover;
  ASSERT_NO_FATAL_FAILURE(CoverOverOnePulse(l, cover));

  for (int i = 0; i < kScreenCount; ++i) {
    const Vec2 screen = kScreens[i];
    const float aspect = screen.x / screen.y;
    const CameraState state = overview->Evaluate(0.0f, aspect);
    for (int w = 0; w < kWritingCount; ++w) {
      for (const Sight& s : sights) {
        if (!s.personOrSafeZone && !(kWritings[w].leavesTheHero && s.what == "StartPad")) continue;
        for (const Vec2 p : RimOnScreen(s, state, aspect)) {
          EXPECT_FALSE(cover.rects[i][w].Contains((p + 1.0f) * 0.5f * screen))
              << kWritings[w].path << " covers " << s.what << " at " << screen.x << " x "
              << screen.y;
        }
      }
    }
  }
}

/// Points spread over the surface of a built-in shape, in its own units: close enough that a
/// strip of writing as thin as the banner cannot pass between them unseen.
std::vector<Vec3> SurfaceSamples(const MeshRenderer& r) {
  constexpr int kSteps = 9;
  constexpr int kAround = 24;
  std::vector<Vec3> points;
  const auto ring = [&](float y, float radius) {
    for (int k = 0; k < kAround; ++k) {
      const float a = glm::radians(360.0f * float(k) / kAround);
      points.push_back(Vec3(std::cos(a) * radius, y, std::sin(a) * radius));
    }
  };
  const auto share = [](int i) { return float(i) / (kSteps - 1); };  // 0..1
  switch (r.primitive) {
    case MeshPrimitive::Sphere:
      for (int i = 0; i < kSteps; ++i) {
        const float polar = glm::radians(180.0f * share(i));
        ring(0.5f * std::cos(polar), 0.5f * std::sin(polar));
      }
      break;
    case MeshPrimitive::Capsule:
    case MeshPrimitive::Cylinder:
      for (int i = 0; i < kSteps; ++i) {
        ring(2.0f * share(i) - 1.0f, 0.5f);
        ring(1.0f, 0.5f * share(i));
        ring(-1.0f, 0.5f * share(i));
      }
      break;
    case MeshPrimitive::Plane:
      for (int i = 0; i < kSteps; ++i) {
        for (int j = 0; j < kSteps; ++j) {
          points.push_back(Vec3(10.0f * share(i) - 5.0f, 0.0f, 10.0f * share(j) - 5.0f));
        }
      }
      break;
    default:  // a box, or a mesh file, within the unit cube
      for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-0.5f, 0.5f}) {
          for (int i = 0; i < kSteps; ++i) {
            for (int j = 0; j < kSteps; ++j) {
              Vec3 p(side);
              p[(axis + 1) % 3] = share(i) - 0.5f;
              p[(axis + 2) % 3] = share(j) - 0.5f;
              points.push_back(p);
            }
          }
        }
      }
  }
  return points;
}

TEST_P(ShippedLevelFraming, TheHomeScreensWritingCoversNoAccidentObject) {
  const int level = GetParam();
  ShippedLevel l(level);
  SceneObject* instance = l.levels->CurrentLevelInstance();
  VirtualCamera* overview = Overview(*instance);
  ASSERT_NE(overview, nullptr);
  WritingCover cover;
  ASSERT_NO_FATAL_FAILURE(CoverOverOnePulse(l, cover));

  for (int i = 0; i < kScreenCount; ++i) {
    const Vec2 screen = kScreens[i];
    const float aspect = screen.x / screen.y;
    const CameraState state = overview->Evaluate(0.0f, aspect);
    for (SceneObject* object : AccidentObjects(*instance)) {
      for (const MeshRenderer* part : object->GetComponentsInChildren<MeshRenderer>()) {
        const Transform& t = part->GetTransform();
        for (int w = 0; w < kWritingCount; ++w) {
          int covered = 0;
          for (const Vec3& sample : SurfaceSamples(*part)) {
            const Vec2 p = ScreenPoint(state, aspect, t.TransformPoint(sample));
            if (std::abs(p.x) > 1.0f || std::abs(p.y) > 1.0f) continue;  // not in the picture
            covered += cover.rects[i][w].Contains((p + 1.0f) * 0.5f * screen);
          }
          EXPECT_EQ(covered, 0) << kWritings[w].path << " covers " << object->Name() << "/"
                                << part->Owner().Name() << " at " << screen.x << " x " << screen.y;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevelFraming, ::testing::ValuesIn(ShippedLevelNumbers()),
                         LevelCaseName);

}  // namespace
}  // namespace rl::test
