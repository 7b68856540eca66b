#pragma once

#include <filesystem>

#include "game/RegisterGame.h"
#include "game/accidents/AccidentController.h"
#include "game/accidents/AccidentTrigger.h"
#include "game/flow/GameController.h"
#include "game/flow/TimeControl.h"
#include "game/input/SwipeManager.h"
#include "game/levels/CameraController.h"
#include "game/levels/LevelManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "tests/support/GameScene.h"

namespace rl::test {

/// The game scene without hero or input over the levels of `assets` (this folder's fixture
/// levels by default), stepped at 60 frames a second.
struct AccidentFixture {
  explicit AccidentFixture(std::filesystem::path assets = RL_TEST_DATA_DIR)
      : scene(Parts(std::move(assets))),
        t(scene.t),
        levels(scene.levels),
        controller(scene.controller) {}

  static GameSceneParts Parts(std::filesystem::path assets) {
    GameSceneParts parts;
    parts.levels = std::move(assets);
    parts.bareCamera = true;
    parts.input = false;
    parts.hero = false;
    parts.framesToSettle = 2;  // the controller's first frame loads level 1 and resets it
    return parts;
  }

  Scene& GetScene() { return t.CurrentScene(); }
  void Frames(int n) { t.Frames(n); }
  /// Frames covering `seconds` of real time.
  void RealSeconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  void Load(int level) {
    levels->LoadLevel(level);
    controller->ResetLevel();
  }
  /// The first touch of the level: a tap report of the swipe tracker.
  void Start() {
    game::SwipeManager::OnSwipe.Raise(game::SwipeManager::SwipeAction{{}, 0.0f, true});
  }
  template <class T = game::AccidentController>
  T* Accident() const {
    return dynamic_cast<T*>(levels->CurrentAccidentController());
  }
  game::AccidentTrigger* Trigger() const { return levels->CurrentAccidentTrigger(); }
  float TimeScale() { return t.engine->GetTime().TimeScale(); }
  float FixedStep() { return t.engine->GetTime().FixedDeltaTime(); }
  /// The view whose camera has the highest priority, or -1 on a tie.
  int LiveView() const {
    const game::CameraController* c = levels->CurrentCameraController();
    const int p[3] = {c->cameraMain->Priority(), c->cameraPoint1->Priority(),
                      c->cameraPoint3->Priority()};
    for (int i = 0; i < 3; ++i) {
      if (p[i] > p[(i + 1) % 3] && p[i] > p[(i + 2) % 3]) return i;
    }
    return -1;
  }
  /// Top-level objects of that name that are not being destroyed (the effect copies).
  int RootsNamed(std::string_view name) {
    int n = 0;
    for (const auto& root : GetScene().Roots()) {
      n += root->Name() == name && !root->IsDestroyPending() ? 1 : 0;
    }
    return n;
  }

  GameScene scene;
  TestEngine& t;
  game::LevelManager* levels;
  game::GameController* controller;
};

}  // namespace rl::test
