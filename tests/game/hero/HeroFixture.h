#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "game/RegisterGame.h"
#include "game/flow/GameController.h"
#include "game/flow/TimeControl.h"
#include "game/hero/PlayerController.h"
#include "game/input/FloatingJoystick.h"
#include "game/input/SwipeManager.h"
#include "game/levels/LevelManager.h"
#include "game/path/CurvePathController.h"
#include "game/people/Ally.h"
#include "game/people/AllyManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestEngine.h"

namespace rl::test {

/// A game scene built in code around the real controller, level loader, time control and hero
/// (a kinematic body with a trigger sphere), over the level templates of `levelsDir`. Frames
/// last 1/60 s of real time.
struct HeroFixture {
  explicit HeroFixture(std::filesystem::path levelsDir, float pathDuration = 0.5f)
      : t(1.0f / 60.0f, std::move(levelsDir)) {
    game::RegisterGameBehaviours(t.engine->Registry());
    Scene& scene = t.NewScene("Game");
    SceneObject& input = scene.CreateObject("Input");
    swipe = &input.AddComponent<game::SwipeManager>();
    joystick = &input.AddComponent<game::FloatingJoystick>();
    SceneObject& heroObject = scene.CreateObject("Hero");
    heroObject.GetTransform().SetPosition(Vec3(20, 0, 20));
    heroObject.AddComponent<Rigidbody>().SetKinematic(true);
    auto& volume = heroObject.AddComponent<SphereCollider>();
    volume.SetTrigger(true);
    volume.SetRadius(0.5f);
    hero = &heroObject.AddComponent<game::PlayerController>();
    hero->pathDuration = pathDuration;
    SceneObject& camera = scene.CreateObject("Main Camera");
    camera.AddComponent<Camera>();
    camera.AddComponent<CameraBrain>().defaultBlendSeconds = 0.0f;
    SceneObject& game = scene.CreateObject("Game");
    time = &game.AddComponent<game::TimeControl>();
    levels = &game.AddComponent<game::LevelManager>();
    controller = &game.AddComponent<game::GameController>();
    controller->floatingJoystick = joystick;
    controller->swipeManager = swipe;
    // The level reset of the first frame puts the allies back after 0.15 s of game time.
    Seconds(0.2f);
  }

  void Frames(int n) { t.Frames(n); }
  /// Enough frames for `seconds` of real time, and one more.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f) + 1); }
  /// The first touch of the level: a tap.
  void StartLevel() {
    t.engine->GetSystem<Input>().Push(InputEvent{InputEvent::Type::PointerDown, Vec2(200, 300)});
    Frames(1);
    t.engine->GetSystem<Input>().Push(InputEvent{InputEvent::Type::PointerUp, Vec2(200, 300)});
    Frames(1);
  }
  /// The finger leaving the joystick.
  static void Lift() { game::FloatingJoystick::IsDragging.Raise(false); }

  SceneObject& Level() const { return *levels->CurrentLevelInstance(); }
  SceneObject& Find(const std::string& path) const {
    SceneObject* found = Level().FindChild(path);
    if (found == nullptr) throw std::runtime_error("no object " + path + " in the level");
    return *found;
  }
  game::CurvePathController& Line() const { return *levels->CurrentCurvePathController(); }
  game::AllyController& Ally(const std::string& path) const {
    return *Find(path).GetComponent<game::AllyController>();
  }
  Vec3 HeroPosition() const { return hero->GetTransform().Position(); }

  TestEngine t;
  game::SwipeManager* swipe = nullptr;
  game::FloatingJoystick* joystick = nullptr;
  game::PlayerController* hero = nullptr;
  game::TimeControl* time = nullptr;
  game::LevelManager* levels = nullptr;
  game::GameController* controller = nullptr;
};

}  // namespace rl::test
