#pragma once

#include <fstream>
#include <iterator>
#include <optional>

#include "JournalSpies.h"
#include "game/RegisterGame.h"
#include "game/flow/GameController.h"
#include "game/flow/TimeControl.h"
#include "game/input/FloatingJoystick.h"
#include "game/input/SwipeManager.h"
#include "game/levels/LevelManager.h"
#include "game/progress/PlayerDataFormat.h"
#include "game/progress/RecordingServices.h"
#include "game/progress/SaveSystem.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/input/Input.h"
#include "support/TestEngine.h"

namespace rl::test {

/// A game scene built in code around the real controller, level loader and time control, over
/// the fixture levels (1 and 3 complete, 2 without accident and ally manager). `saved` is the
/// progress file found at start, if any.
struct FlowFixture {
  explicit FlowFixture(std::optional<game::PlayerData> saved = std::nullopt) {
    game::RegisterGameBehaviours(t.engine->Registry());
    RegisterJournalSpies(t.engine->Registry());
    if (saved) game::SaveSystem::SavePlayerData(*t.engine, *saved);
    analytics = &RecordingAnalytics::Install(*t.engine);
    analytics->Initialize();
    Journal().clear();
    log.emplace(t.engine->GetLog());

    Scene& scene = t.NewScene("Game");
    SceneObject& input = scene.CreateObject("Input");
    swipe = &input.AddComponent<game::SwipeManager>();
    joystick = &input.AddComponent<game::FloatingJoystick>();
    ui = &scene.CreateObject("Canvas").AddComponent<JournalUi>();
    SceneObject& heroObject = scene.CreateObject("Hero");
    heroObject.GetTransform().SetPosition(
        Vec3(5, 0, 5));  // away from the line: the reset moves him
    hero = &heroObject.AddComponent<JournalPlayer>();
    SceneObject& camera = scene.CreateObject("Main Camera");
    camera.AddComponent<Camera>();
    brain = &camera.AddComponent<CameraBrain>();
    brain->defaultBlendSeconds = 0.0f;
    SceneObject& game = scene.CreateObject("Game");
    time = &game.AddComponent<game::TimeControl>();
    levels = &game.AddComponent<game::LevelManager>();
    controller = &game.AddComponent<game::GameController>();
    controller->floatingJoystick = joystick;
    controller->swipeManager = swipe;
  }

  void Frames(int n) { t.Frames(n); }
  void Push(InputEvent::Type type, Vec2 pixels) {
    t.engine->GetSystem<Input>().Push(InputEvent{type, pixels});
  }
  /// A press and release at one spot: the swipe tracker's tap.
  void Tap() {
    Push(InputEvent::Type::PointerDown, Vec2(200, 300));
    Frames(1);
    Push(InputEvent::Type::PointerUp, Vec2(200, 300));
    Frames(1);
  }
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
  /// Journal entries from `from` on, without the ones of the given prefixes.
  static std::vector<std::string> Entries(std::size_t from = 0,
                                          std::initializer_list<const char*> without = {}) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < Journal().size(); ++i) {
      bool skip = false;
      for (const char* prefix : without) skip = skip || Journal()[i].starts_with(prefix);
      if (!skip) out.push_back(Journal()[i]);
    }
    return out;
  }

  TestEngine t{1.0f / 60.0f, RL_TEST_DATA_DIR};
  std::optional<LogCapture> log;
  RecordingAnalytics* analytics = nullptr;
  game::SwipeManager* swipe = nullptr;
  game::FloatingJoystick* joystick = nullptr;
  JournalUi* ui = nullptr;
  JournalPlayer* hero = nullptr;
  CameraBrain* brain = nullptr;
  game::TimeControl* time = nullptr;
  game::LevelManager* levels = nullptr;
  game::GameController* controller = nullptr;
};

}  // namespace rl::test
