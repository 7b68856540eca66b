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
#include "tests/support/GameScene.h"

namespace rl::test {

/// The game scene over the level templates of `levelsDir`, with a stand-in hero (a kinematic body
/// with a trigger sphere) whose runs last `pathDuration`. Frames last 1/60 s of real time.
struct HeroFixture {
  explicit HeroFixture(std::filesystem::path levelsDir, float pathDuration = 0.5f)
      : scene(Parts(std::move(levelsDir), pathDuration)),
        t(scene.t),
        swipe(scene.swipe),
        joystick(scene.joystick),
        hero(scene.hero->GetComponent<game::PlayerController>()),
        time(scene.time),
        levels(scene.levels),
        controller(scene.controller) {
    // The level reset of the first frame puts the allies back after 0.15 s of game time.
    Seconds(0.2f);
  }

  static GameSceneParts Parts(std::filesystem::path levelsDir, float pathDuration) {
    GameSceneParts parts;
    parts.levels = std::move(levelsDir);
    parts.bareCamera = true;
    parts.heroStandIn = [pathDuration](SceneObject& hero) {
      hero.GetTransform().SetPosition(Vec3(20, 0, 20));
      hero.AddComponent<Rigidbody>().SetKinematic(true);
      auto& volume = hero.AddComponent<SphereCollider>();
      volume.SetTrigger(true);
      volume.SetRadius(0.5f);
      hero.AddComponent<game::PlayerController>().pathDuration = pathDuration;
    };
    return parts;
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

  GameScene scene;
  TestEngine& t;
  game::SwipeManager* swipe;
  game::FloatingJoystick* joystick;
  game::PlayerController* hero;
  game::TimeControl* time;
  game::LevelManager* levels;
  game::GameController* controller;
};

}  // namespace rl::test
