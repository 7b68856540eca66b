#pragma once

// The one way tests build a game scene in code: the real time control, level loader and game
// controller under the shipped camera rig and hero, over shipped or fixture levels. A test swaps
// in a stand-in only for the part it needs to hold still or to look into.

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "game/RegisterGame.h"
#include "game/flow/GameController.h"
#include "game/flow/TimeControl.h"
#include "game/input/FloatingJoystick.h"
#include "game/input/SwipeManager.h"
#include "game/levels/LevelManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "tests/support/TestEngine.h"

namespace rl::test {

/// What the scene is made of. Every part left as it is comes from the shipped prefabs.
struct GameSceneParts {
  /// Where the level templates come from: a test folder's `data` (its levels and prefabs over
  /// the shipped ones) or the shipped assets.
  std::filesystem::path levels = RL_TEST_ASSETS_DIR;
  float frameSeconds = 1.0f / 60.0f;
  /// The camera's blend between views; none holds the shipped rig's own.
  std::optional<float> blendSeconds = 0.0f;
  /// A bare camera and brain in place of the shipped rig (no blend watch, shake or noise).
  bool bareCamera = false;
  /// The swipe tracker and the joystick signal on an "Input" object, wired to the controller.
  bool input = true;
  /// The shipped overlay (panels, prompts, level label, settings button) with its own swipe
  /// tracker and joystick wired to the controller, in place of the "Input" object.
  bool overlay = false;
  /// The shipped hero prefab, named "Hero"; false: no hero at all.
  bool hero = true;
  /// Builds a stand-in hero on an empty object "Hero" instead of the shipped one.
  std::function<void(SceneObject&)> heroStandIn;
  /// Runs on the engine before the scene is made (a saved file, a registered spy, a service).
  std::function<void(TestEngine&)> beforeScene;
  /// Adds to the scene after the hero and camera, before the game object (a canvas, a spy).
  std::function<void(Scene&)> extra;
  /// Frames run once built (the controller's first frame loads and resets the level).
  int framesToSettle = 0;
};

/// A built game scene and its parts; the objects belong to the engine.
struct GameScene {
  explicit GameScene(GameSceneParts parts = {})
      : assets(parts.levels), t(parts.frameSeconds, assets.Path()) {
    game::RegisterGameBehaviours(t.engine->Registry());
    if (parts.beforeScene) parts.beforeScene(t);
    log.emplace(t.engine->GetLog());
    Scene& scene = t.NewScene("Game");
    if (parts.overlay) {
      SceneObject& overlay = Prefab("prefabs/ui/GameOverlay", Vec3(0.0f));
      swipe = overlay.GetComponent<game::SwipeManager>();
      joystick = overlay.FindChild("Joystick")->GetComponent<game::FloatingJoystick>();
    } else if (parts.input) {
      SceneObject& input = scene.CreateObject("Input");
      swipe = &input.AddComponent<game::SwipeManager>();
      joystick = &input.AddComponent<game::FloatingJoystick>();
    }
    if (parts.heroStandIn) {
      hero = &scene.CreateObject("Hero");
      parts.heroStandIn(*hero);
    } else if (parts.hero) {
      hero = &Prefab("prefabs/people/Hero", Vec3(0.0f));
      hero->SetName("Hero");
    }
    SceneObject* camera = nullptr;
    if (parts.bareCamera) {
      camera = &scene.CreateObject("Main Camera");
      camera->AddComponent<Camera>();
      camera->AddComponent<CameraBrain>();
    } else {
      camera = &Prefab("prefabs/CameraRig", Vec3(0, 12, -14));
    }
    brain = camera->GetComponent<CameraBrain>();
    if (parts.blendSeconds) brain->defaultBlendSeconds = *parts.blendSeconds;
    if (parts.blendSeconds && !parts.bareCamera) brain->customBlends.clear();
    if (parts.extra) parts.extra(scene);
    SceneObject& game = scene.CreateObject("Game");
    time = &game.AddComponent<game::TimeControl>();
    levels = &game.AddComponent<game::LevelManager>();
    controller = &game.AddComponent<game::GameController>();
    controller->floatingJoystick = joystick;
    controller->swipeManager = swipe;
    Frames(parts.framesToSettle);
  }

  Scene& GetScene() { return t.CurrentScene(); }
  void Frames(int n) { t.Frames(n); }
  /// A copy of a prefab (shipped, or the test folder's own) at the scene root.
  SceneObject& Prefab(const std::string& name, const Vec3& at) {
    auto prefab = t.engine->GetResources().Load(name);
    return GetScene().Instantiate(prefab->Root(), at, Quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  /// A press and release at one spot: the swipe tracker's tap, which starts a level.
  void Tap(Vec2 at = Vec2(200, 300)) {
    t.engine->GetSystem<Input>().Push(InputEvent{InputEvent::Type::PointerDown, at});
    Frames(1);
    t.engine->GetSystem<Input>().Push(InputEvent{InputEvent::Type::PointerUp, at});
    Frames(1);
  }
  SceneObject& Level() const { return *levels->CurrentLevelInstance(); }
  SceneObject& Find(const std::string& path) const {
    SceneObject* found = Level().FindChild(path);
    if (found == nullptr) throw std::runtime_error("no object " + path + " in the level");
    return *found;
  }

  LayeredAssets assets;
  TestEngine t;
  /// Every log line since the scene began to be made.
  std::optional<LogCapture> log;
  game::SwipeManager* swipe = nullptr;
  game::FloatingJoystick* joystick = nullptr;
  SceneObject* hero = nullptr;
  CameraBrain* brain = nullptr;
  game::TimeControl* time = nullptr;
  game::LevelManager* levels = nullptr;
  game::GameController* controller = nullptr;
};

}  // namespace rl::test
