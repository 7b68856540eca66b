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
#include "tests/support/GameScene.h"

namespace rl::test {

/// The game scene over the fixture levels (1 and 3 complete, 2 without accident and ally
/// manager), with spies for the hero and the menus. `saved` is the progress file found at start,
/// if any.
struct FlowFixture {
  explicit FlowFixture(std::optional<game::PlayerData> saved = std::nullopt)
      : scene(Parts(std::move(saved), *this)),
        t(scene.t),
        swipe(scene.swipe),
        joystick(scene.joystick),
        hero(scene.hero->GetComponent<JournalPlayer>()),
        brain(scene.brain),
        time(scene.time),
        levels(scene.levels),
        controller(scene.controller) {}

  static GameSceneParts Parts(std::optional<game::PlayerData> saved, FlowFixture& f) {
    GameSceneParts parts;
    parts.levels = RL_TEST_DATA_DIR;
    parts.bareCamera = true;
    parts.beforeScene = [saved = std::move(saved), &f](TestEngine& t) {
      RegisterJournalSpies(t.engine->Registry());
      if (saved) game::SaveSystem::SavePlayerData(*t.engine, *saved);
      f.analytics = &RecordingAnalytics::Install(*t.engine);
      f.analytics->Initialize();
      Journal().clear();
    };
    parts.extra = [&f](Scene& scene) {
      f.ui = &scene.CreateObject("Canvas").AddComponent<JournalUi>();
    };
    parts.heroStandIn = [](SceneObject& hero) {
      hero.GetTransform().SetPosition(Vec3(5, 0, 5));  // away from the line: the reset moves him
      hero.AddComponent<JournalPlayer>();
    };
    return parts;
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

  RecordingAnalytics* analytics = nullptr;
  JournalUi* ui = nullptr;
  GameScene scene;
  TestEngine& t;
  std::optional<LogCapture>& log = scene.log;
  game::SwipeManager* swipe;
  game::FloatingJoystick* joystick;
  JournalPlayer* hero;
  CameraBrain* brain;
  game::TimeControl* time;
  game::LevelManager* levels;
  game::GameController* controller;
};

}  // namespace rl::test
