// Every level template shipped in assets/, played in the real game scene: its registry, its
// cameras, its accident reaching the trigger, the danger being real, and a player able to win.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "game/RegisterGame.h"
#include "game/accidents/AccidentController.h"
#include "game/accidents/AccidentTrigger.h"
#include "game/flow/GameController.h"
#include "game/input/FloatingJoystick.h"
#include "game/input/SwipeManager.h"
#include "game/levels/LevelManager.h"
#include "game/path/CurvePathController.h"
#include "game/people/Ally.h"
#include "game/people/AllyManager.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestEngine.h"

namespace rl::test {
namespace {

using game::GameController;
using game::GameEvent;
using game::LevelManager;

int ShippedLevelCount() {
  int n = 0;
  while (std::filesystem::exists(std::filesystem::path(RL_ASSETS_DIR) / "levels" /
                                 ("AccidentLevel" + std::to_string(n + 1) + ".json"))) {
    ++n;
  }
  return n;
}

/// The shipped game scene on one level, stepped at 60 frames a second, with the times (real
/// seconds since the first touch) of the trigger firing, the first death and the completion.
struct ShippedLevel {
  explicit ShippedLevel(int level) : t(1.0f / 60.0f, RL_ASSETS_DIR) {
    game::RegisterGameBehaviours(t.engine->Registry());
    t.engine->LoadScene("MainScene");
    t.Frames(2);
    levels = LevelManager::Instance;
    levels->LoadLevel(level);
    GameController::Instance->ResetLevel();
    t.Frames(1);
    events = GameController::OnGameEvent.Subscribe([this](GameEvent e) {
      if (e == GameEvent::PlayerDie && !died) died = now;
      if (e == GameEvent::LevelCompleted && !completed) completed = now;
    });
  }
  ~ShippedLevel() { GameController::OnGameEvent.Unsubscribe(events); }

  void Start() { game::SwipeManager::OnSwipe.Raise(game::SwipeManager::SwipeAction{{}, 0, true}); }
  void Frame() {
    t.Frames(1);
    now += 1.0f / 60.0f;
    if (!fired && levels->CurrentAccidentTrigger()->started) fired = now;
  }
  /// Frames until `done` holds or `seconds` of real time have passed; whether it held.
  template <class F>
  bool RunUntil(float seconds, F done) {
    for (float end = now + seconds; now < end;) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  /// Bends the line the way a finger would, by drag reports, until its handle is `offset` scene
  /// units to the right of the line (negative: left) or stops moving; then lets go.
  void BendAndRun(float offset) {
    game::CurvePathController& path = *levels->CurrentCurvePathController();
    const Vec3 rest = path.Point2()->GetTransform().Position();
    const Vec3 right = path.relativeRight;
    const float direction = offset > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < 300; ++i) {
      const float bent = glm::dot(path.Point2()->GetTransform().Position() - rest, right);
      if (std::abs(bent) >= std::abs(offset) - 0.15f) break;
      game::SwipeManager::OnSwipe.Raise(
          game::SwipeManager::SwipeAction{Vec3(direction, 0, 0), 40.0f, false});
      Frame();
    }
    game::FloatingJoystick::IsDragging.Raise(true);
    Frame();
    game::FloatingJoystick::IsDragging.Raise(false);
  }

  /// The handle offset whose curve runs through the allies: each stands at line parameter s and
  /// distance o to the right, which the curve reaches with a handle offset o / (2 s (1 - s)).
  float BendThroughAllies() const {
    const game::CurvePathController& path = *levels->CurrentCurvePathController();
    const Vec3 p1 = path.Point1()->GetTransform().Position();
    const Vec3 p3 = path.Point3()->GetTransform().Position();
    const Vec3 along = p3 - p1;
    float sum = 0;
    int count = 0;
    for (auto* ally :
         levels->CurrentAllyManager()->Owner().GetComponentsInChildren<game::AllyController>()) {
      const Vec3 a = ally->Owner().GetTransform().Position() - p1;
      const float s = glm::dot(a, along) / glm::dot(along, along);
      const float o = glm::dot(a, path.relativeRight);
      sum += o / (2 * s * (1 - s));
      ++count;
    }
    return count > 0 ? sum / count : 0.0f;
  }

  TestEngine t;
  LevelManager* levels = nullptr;
  SubscriptionId events = 0;
  float now = 0;
  std::optional<float> fired, died, completed;
};

TEST(ShippedLevels, EveryLevelHoldsItsPartsFiresItsTriggerThreatensItsPeopleAndCanBeWon) {
  const int count = ShippedLevelCount();
  ASSERT_GE(count, 6);
  for (int level = 1; level <= count; ++level) {
    SCOPED_TRACE("AccidentLevel" + std::to_string(level));
    {
      ShippedLevel l(level);
      LevelManager& levels = *l.levels;
      ASSERT_NE(levels.CurrentAccidentController(), nullptr);
      ASSERT_NE(levels.CurrentAllyManager(), nullptr);
      ASSERT_NE(levels.CurrentCurvePathController(), nullptr);
      ASSERT_NE(levels.CurrentAccidentTrigger(), nullptr);
      ASSERT_NE(levels.CurrentCameraController(), nullptr);
      int main = 0, point1 = 0, point3 = 0;
      for (VirtualCamera* camera :
           levels.CurrentLevelInstance()->GetComponentsInChildren<VirtualCamera>()) {
        main += camera->Owner().CompareTag("CameraAccidentMain") ? 1 : 0;
        point1 += camera->Owner().CompareTag("CameraAccidentPoint1") ? 1 : 0;
        point3 += camera->Owner().CompareTag("CameraAccidentPoint3") ? 1 : 0;
      }
      EXPECT_EQ(main, 1);
      EXPECT_EQ(point1, 1);
      EXPECT_EQ(point3, 1);
      EXPECT_FALSE(levels.CurrentAllyManager()
                       ->Owner()
                       .GetComponentsInChildren<game::AllyController>()
                       .empty());
      EXPECT_NE(levels.CurrentAccidentController()
                    ->accidentObject->GetComponentInChildren<MeshRenderer>(),
                nullptr);

      // Nobody acts: the accident reaches its trigger within seconds of the first touch and,
      // after the slow motion has left time to bend the line and run (the blend to the close
      // view and the hero's run take 1.5 s each), hits someone.
      l.Start();
      l.RunUntil(30.0f, [&] { return l.died.has_value(); });
      ASSERT_TRUE(l.fired.has_value());
      EXPECT_GE(*l.fired, 0.3f);
      EXPECT_LE(*l.fired, 5.0f);
      ASSERT_TRUE(l.died.has_value()) << "the accident never reaches anybody";
      EXPECT_GE(*l.died - *l.fired, 3.0f) << "too little time to bend the line and run";
      EXPECT_FALSE(l.completed.has_value());
    }
    {
      // A player who looks at the close view for a second and a half, then bends the line
      // through the people and lets go, saves them all.
      ShippedLevel l(level);
      l.Start();
      ASSERT_TRUE(l.RunUntil(8.0f, [&] {
        return GameController::Instance->floatingJoystick->Enabled();
      })) << "the line never became bendable";
      l.RunUntil(1.5f, [] { return false; });
      ASSERT_FALSE(l.died.has_value());
      l.BendAndRun(l.BendThroughAllies());
      l.RunUntil(10.0f, [&] { return l.completed.has_value() || l.died.has_value(); });
      EXPECT_TRUE(l.completed.has_value()) << "not won";
      EXPECT_FALSE(l.died.has_value()) << "died at " << l.died.value_or(0) << " s";
    }
  }
}

}  // namespace
}  // namespace rl::test
