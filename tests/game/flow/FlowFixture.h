#pragma once

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "game/accidents/AccidentMovingObject.h"
#include "game/accidents/AccidentTrigger.h"
#include "game/flow/GameController.h"
#include "game/flow/TimeControl.h"
#include "game/flow/UIManager.h"
#include "game/input/FloatingJoystick.h"
#include "game/input/SwipeManager.h"
#include "game/levels/LevelManager.h"
#include "game/path/CurvePathController.h"
#include "game/progress/PlayerDataFormat.h"
#include "game/progress/RecordingServices.h"
#include "game/progress/SaveSystem.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/input/Input.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Text.h"
#include "tests/support/GameScene.h"

namespace rl::test {

/// The fixture levels' accident: level 1's and 3's ball. It lets a test look at the game at the
/// moment the final move begins, where the design fixes what a stored file must already hold.
class WatchedAccident final : public game::AccidentMovingObject {
  RL_BEHAVIOUR(WatchedAccident, game::AccidentMovingObject)
 public:
  void AccidentFinished() override {
    if (onFinished) onFinished();
    AccidentMovingObject::AccidentFinished();
  }
  std::function<void()> onFinished;
};

/// The game scene with the shipped overlay over the fixture levels (1 and 3 complete, 2 without
/// accident and ally manager), under a bare camera brain. The three cameras of levels 1 and 3
/// start level with each other, so only the reset decides which one is live. `saved` is the
/// progress file found at start, if any.
struct FlowFixture {
  explicit FlowFixture(std::optional<game::PlayerData> saved = std::nullopt)
      : scene(Parts(std::move(saved), *this)),
        t(scene.t),
        swipe(scene.swipe),
        joystick(scene.joystick),
        hero(scene.hero),
        brain(scene.brain),
        time(scene.time),
        levels(scene.levels),
        controller(scene.controller) {}

  static GameSceneParts Parts(std::optional<game::PlayerData> saved, FlowFixture& f) {
    GameSceneParts parts;
    parts.levels = RL_TEST_DATA_DIR;
    parts.bareCamera = true;
    parts.overlay = true;
    parts.beforeScene = [saved = std::move(saved), &f](TestEngine& t) {
      t.engine->Registry().Register<WatchedAccident>();
      if (saved) game::SaveSystem::SavePlayerData(*t.engine, *saved);
      f.analytics = &RecordingAnalytics::Install(*t.engine);
      f.analytics->Initialize();
    };
    parts.heroStandIn = [](SceneObject& hero) {
      hero.GetTransform().SetPosition(Vec3(5, 0, 5));  // away from the line: the reset moves him
      hero.AddComponent<game::PlayerController>();
    };
    return parts;
  }

  void Frames(int n) { t.Frames(n); }
  /// Frames until `seconds` of game time have passed.
  void Wait(float seconds) {
    const double until = t.engine->GetTime().Elapsed() + seconds - 1e-4;
    while (t.engine->GetTime().Elapsed() < until) t.Frames(1);
  }
  void Push(InputEvent::Type type, Vec2 pixels) {
    t.engine->GetSystem<Input>().Push(InputEvent{type, pixels});
  }
  /// A press and release at one spot: the swipe tracker's tap.
  void Tap() { scene.Tap(); }

  /// The overlay's panels and prompts that are on screen, in a fixed order.
  std::string Panels() const {
    std::string shown;
    for (const char* name :
         {"SwipeHelpPanel", "SaveThemAllText", "EndLevelPanel", "SettingsPanel", "RestartPanel"}) {
      const SceneObject* panel = t.CurrentScene().Find(std::string("Overlay/") + name);
      if (panel != nullptr && panel->ActiveInHierarchy())
        shown += (shown.empty() ? "" : " ") + std::string(name);
    }
    return shown;
  }
  static constexpr const char* kHomeScreen = "SwipeHelpPanel SaveThemAllText";
  std::string LevelLabel() const {
    return t.CurrentScene().Find("Overlay/LevelText")->GetComponent<Text>()->GetText();
  }
  /// The name of the virtual camera the brain shows after the next frame.
  std::string LiveCameraAfterAFrame() {
    Frames(1);
    const VirtualCamera* live = brain->ActiveVirtualCamera();
    return live != nullptr ? live->Owner().Name() : "";
  }

  game::CurvePathController& Line() const { return *levels->CurrentCurvePathController(); }
  bool LineShown() const { return Line().lineRenderer->Enabled(); }
  Vec3 Handle() const { return Line().point2->GetTransform().Position(); }
  /// Where the handle rests: halfway between the ends, at the first end's height.
  Vec3 HandleAtRest() const {
    const Vec3 p1 = Line().point1->GetTransform().Position();
    const Vec3 p3 = Line().point3->GetTransform().Position();
    return Vec3((p1.x + p3.x) * 0.5f, p1.y, (p1.z + p3.z) * 0.5f);
  }
  WatchedAccident& Accident() const {
    return *static_cast<WatchedAccident*>(levels->CurrentAccidentController());
  }
  SceneObject& Ball() const { return *Accident().accidentObject; }
  SceneObject& Ally() const { return scene.Find("Allies/Waiting"); }

  /// The record in the progress file, read without the save system's log lines.
  std::optional<game::PlayerData> Stored() const {
    std::ifstream in(game::SaveSystem::PathIn(t.dataDir.Path()), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto decoded = game::DecodeNrbfObject(bytes);
    if (!std::holds_alternative<game::NrbfObject>(decoded)) return std::nullopt;
    auto record = game::PlayerDataFrom(std::get<game::NrbfObject>(decoded));
    if (!std::holds_alternative<game::PlayerData>(record)) return std::nullopt;
    return std::get<game::PlayerData>(record);
  }

  RecordingAnalytics* analytics = nullptr;
  GameScene scene;
  TestEngine& t;
  std::optional<LogCapture>& log = scene.log;
  game::SwipeManager* swipe;
  game::FloatingJoystick* joystick;
  SceneObject* hero;
  CameraBrain* brain;
  game::TimeControl* time;
  game::LevelManager* levels;
  game::GameController* controller;
};

}  // namespace rl::test
