#pragma once

// The shipped game scene (assets/scenes/MainScene) on one shipped level, played the way a player
// would: drag reports bend the line, the joystick's release sends the hero, and the overlay's
// buttons are pressed where they are drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/RegisterGame.h"
#include "game/accidents/AccidentTrigger.h"
#include "game/flow/GameController.h"
#include "game/input/FloatingJoystick.h"
#include "game/input/SwipeManager.h"
#include "game/levels/LevelManager.h"
#include "game/path/CurvePathController.h"
#include "game/people/Ally.h"
#include "game/people/AllyManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestEngine.h"

namespace rl::test {

/// How many level templates assets/levels holds, numbered from 1 without a gap.
inline int ShippedLevelCount() {
  int n = 0;
  while (std::filesystem::exists(std::filesystem::path(RL_ASSETS_DIR) / "levels" /
                                 ("AccidentLevel" + std::to_string(n + 1) + ".json"))) {
    ++n;
  }
  return n;
}

/// 1 to ShippedLevelCount(): the values of a test with one case a shipped level.
inline std::vector<int> ShippedLevelNumbers() {
  std::vector<int> levels(ShippedLevelCount());
  for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<int>(i) + 1;
  return levels;
}

/// A level's case named after its template, "AccidentLevel7".
inline std::string LevelCaseName(const ::testing::TestParamInfo<int>& info) {
  return "AccidentLevel" + std::to_string(info.param);
}

/// The shipped game scene on one level, stepped at 60 frames a second, with the times (real
/// seconds since the fixture was made ready) of the trigger firing, the first death and the first
/// completion, and every log line written since.
struct ShippedLevel {
  explicit ShippedLevel(int level) : t(1.0f / 60.0f, RL_ASSETS_DIR) {
    game::RegisterGameBehaviours(t.engine->Registry());
    t.engine->LoadScene("MainScene");
    t.Frames(2);
    levels = game::LevelManager::Instance;
    levels->LoadLevel(level);
    game::GameController::Instance->ResetLevel();
    t.Frames(1);
    log.emplace(t.engine->GetLog());
    events = game::GameController::OnGameEvent.Subscribe([this](game::GameEvent e) {
      if (e == game::GameEvent::PlayerDie && !died) died = now;
      if (e == game::GameEvent::LevelCompleted && !completed) completed = now;
    });
  }
  ~ShippedLevel() { game::GameController::OnGameEvent.Unsubscribe(events); }

  static game::GameController& Game() { return *game::GameController::Instance; }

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
  void Wait(float seconds) {
    RunUntil(seconds, [] { return false; });
  }

  game::CurvePathController& Line() const { return *levels->CurrentCurvePathController(); }
  Vec3 Handle() const { return Line().Point2()->GetTransform().Position(); }

  /// One drag report of a finger moving sideways (`direction` +1 right, -1 left).
  static void Drag(float direction) {
    game::SwipeManager::OnSwipe.Raise(
        game::SwipeManager::SwipeAction{Vec3(direction, 0, 0), 40.0f, false});
  }

  /// Bends the line the way a finger would, by drag reports, until its handle is `offset` scene
  /// units to the right of the line (negative: left) or stops moving; then lets go.
  void BendAndRun(float offset) {
    const Vec3 rest = Handle();
    const Vec3 right = Line().relativeRight;
    for (int i = 0; i < 300; ++i) {
      const float bent = glm::dot(Handle() - rest, right);
      if (std::abs(bent) >= std::abs(offset) - 0.15f) break;
      Drag(offset > 0 ? 1.0f : -1.0f);
      Frame();
    }
    game::FloatingJoystick::IsDragging.Raise(true);
    Frame();
    game::FloatingJoystick::IsDragging.Raise(false);
  }

  /// The handle offset whose curve runs through the allies: each stands at line parameter s and
  /// distance o to the right, which the curve reaches with a handle offset o / (2 s (1 - s)).
  float BendThroughAllies() const {
    const Vec3 p1 = Line().Point1()->GetTransform().Position();
    const Vec3 p3 = Line().Point3()->GetTransform().Position();
    const Vec3 along = p3 - p1;
    float sum = 0;
    int count = 0;
    for (auto* ally : Allies()) {
      const Vec3 a = ally->Owner().GetTransform().Position() - p1;
      const float s = glm::dot(a, along) / glm::dot(along, along);
      const float o = glm::dot(a, Line().relativeRight);
      sum += o / (2 * s * (1 - s));
      ++count;
    }
    return count > 0 ? sum / count : 0.0f;
  }
  std::vector<game::AllyController*> Allies() const {
    return levels->CurrentAllyManager()->Owner().GetComponentsInChildren<game::AllyController>();
  }

  /// A player who looks at the close view for a second and a half, then bends the line through
  /// the people and lets go; whether the level was won within ten seconds.
  bool Win() {
    Start();
    if (!RunUntil(8.0f, [] { return Game().floatingJoystick->Enabled(); })) return false;
    Wait(1.5f);
    BendAndRun(BendThroughAllies());
    return RunUntil(10.0f, [&] { return completed.has_value() || died.has_value(); }) &&
           completed.has_value();
  }

  /// A press and release on the overlay's switched-on control `name`, where it is drawn.
  void Press(const char* name) {
    RectTransform* element = t.CurrentScene().GetSystem<UiSystem>().FindElement(name);
    ASSERT_NE(element, nullptr) << name << " is not shown";
    const Vec2 at = element->ScreenRect().Center();
    Input& input = t.engine->GetSystem<Input>();
    input.Push(InputEvent{InputEvent::Type::PointerDown, at});
    Frame();
    input.Push(InputEvent{InputEvent::Type::PointerUp, at});
    Frame();
  }
  bool Shown(const char* path) { return t.CurrentScene().Find(path)->ActiveInHierarchy(); }

  /// The screen's size in pixels.
  Vec2 ScreenSize() { return t.CurrentScene().FindObjectOfType<Canvas>()->ScreenSize(); }
  /// Where a scene point is drawn through the main camera, in screen pixels (y up).
  Vec2 OnScreen(const Vec3& point) {
    const Camera& camera = *Camera::Main(t.CurrentScene());
    const Vec2 size = ScreenSize();
    const Transform& eye = camera.GetTransform();
    const Vec3 d = glm::inverse(eye.Rotation()) * (point - eye.Position());
    const float halfHeight = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const Vec2 ndc(d.x / (d.z * halfHeight * size.x / size.y), d.y / (d.z * halfHeight));
    return (ndc + Vec2(1.0f)) * 0.5f * size;
  }

  TestEngine t;
  game::LevelManager* levels = nullptr;
  std::optional<LogCapture> log;
  SubscriptionId events = 0;
  float now = 0;
  std::optional<float> fired, died, completed;
};

}  // namespace rl::test
