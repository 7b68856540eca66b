// At each moment a player decides how to bend the line (when it first becomes bendable, and in a
// return trip when it does again, seen from the other end) every accident object that can still
// hit someone is at least half on the screen, at 9:16 and at 9:21, in the view the player has
// then: a bend chosen without seeing what comes is a guess. The moments come from each level's
// recorded winning script, played as a replay plays it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CameraProjection.h"
#include "LevelTrial.h"
#include "game/flow/GameController.h"
#include "game/input/FloatingJoystick.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/host/InputScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/ShippedGame.h"

namespace rl::test {
namespace {

namespace fs = std::filesystem;

/// Points spread evenly through an object's collision volume, in the scene; none without one.
std::vector<Vec3> VolumeSamples(const SceneObject& object) {
  constexpr int kSteps = 7;
  const Transform& t = object.GetTransform();
  std::vector<Vec3> points;
  for (int i = 0; i < kSteps; ++i) {
    for (int j = 0; j < kSteps; ++j) {
      for (int k = 0; k < kSteps; ++k) {
        const Vec3 u = Vec3(i, j, k) / float(kSteps - 1) * 2.0f - 1.0f;  // -1..1 each way
        if (const auto* sphere = object.GetComponent<SphereCollider>();
            sphere != nullptr && sphere->IsRegistered() && glm::length(u) <= 1.0f) {
          const Vec3 scale = glm::abs(t.LossyScale());
          const float radius = sphere->Radius() * std::max({scale.x, scale.y, scale.z});
          points.push_back(t.TransformPoint(sphere->Center()) + u * radius);
        } else if (const auto* box = object.GetComponent<BoxCollider>();
                   box != nullptr && box->IsRegistered()) {
          points.push_back(t.TransformPoint(box->Center() + u * box->Size() * 0.5f));
        }
      }
    }
  }
  return points;
}

/// Plays the level's winning script from the boot scene on, as `rescue-line --replay` does but
/// without drawing, and calls `decide` on each frame the line becomes bendable: the first, and
/// each one after a run.
template <class F>
void AtEachDecision(int level, F decide) {
  const fs::path file =
      fs::path(RL_LEVEL_SCRIPTS_DIR) / ("AccidentLevel" + std::to_string(level) + ".win.json");
  const InputScript script = InputScript::Load(file);
  const solve::LevelDataFolder data(level);
  const std::unique_ptr<Engine> owned =
      solve::NewScriptedEngine(RL_ASSETS_DIR, data.Path(), script);
  Engine& engine = *owned;
  InputScriptPlayer player(script, file.string());
  engine.LoadScene("Boot");

  bool wasBendable = false, ran = false;
  int decisions = 0;
  for (std::int64_t frame = 1; frame <= player.LastFrame(); ++frame) {
    player.ApplyFrame(engine, frame, script.screenSize);
    engine.RunFrame();
    const game::GameController* game = game::GameController::Instance;
    if (game == nullptr || game->IsLevelCompleted() || game->IsLevelPaused()) {
      wasBendable = false;
      continue;
    }
    const bool bendable =
        game->floatingJoystick && game->floatingJoystick->Enabled() && game->IsLevelStarted();
    if (bendable && !wasBendable && (decisions == 0 || ran)) {
      ++decisions;
      ran = false;
      decide(*engine.ActiveScene(), decisions, frame);
    }
    if (!bendable && wasBendable) ran = true;
    wasBendable = bendable;
  }
  EXPECT_GE(decisions, 1) << "the line never became bendable";
}

class DecisionMomentFraming : public testing::TestWithParam<int> {};

TEST_P(DecisionMomentFraming, EveryAccidentObjectThatCanStillHitIsAtLeastHalfOnScreen) {
  AtEachDecision(GetParam(), [](Scene& scene, int decision, std::int64_t frame) {
    auto* brain = scene.FindObjectOfType<CameraBrain>();
    ASSERT_NE(brain, nullptr);
    ASSERT_FALSE(brain->IsBlending()) << "decision " << decision << " came during a blend";
    VirtualCamera* view = brain->ActiveVirtualCamera();
    ASSERT_NE(view, nullptr);
    int objects = 0;
    for (SceneObject* object : scene.FindAllWithTag("AccidentObject")) {
      if (!object->ActiveInHierarchy()) continue;
      const std::vector<Vec3> samples = VolumeSamples(*object);
      if (samples.empty()) continue;
      ++objects;
      for (const float aspect : {9.0f / 16.0f, 9.0f / 21.0f}) {
        const CameraState state = view->Evaluate(0.0f, aspect);
        int inside = 0;
        for (const Vec3& point : samples) {
          const Vec2 p = ScreenPoint(state, aspect, point);
          inside += std::abs(p.x) <= 1.0f && std::abs(p.y) <= 1.0f;
        }
        EXPECT_GE(2 * inside, int(samples.size()))
            << object->Name() << " is " << 100 * inside / int(samples.size())
            << " % on screen at decision " << decision << " (frame " << frame << ") in "
            << view->Owner().Name() << " at aspect " << aspect;
      }
    }
    EXPECT_GE(objects, 1) << "no accident object can still hit anyone at decision " << decision;
  });
}

INSTANTIATE_TEST_SUITE_P(Shipped, DecisionMomentFraming, testing::Range(1, ShippedLevelCount() + 1),
                         [](const testing::TestParamInfo<int>& param) {
                           return "AccidentLevel" + std::to_string(param.param);
                         });

}  // namespace
}  // namespace rl::test
