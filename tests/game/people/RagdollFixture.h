#pragma once

#include <memory>
#include <vector>

#include "game/RegisterGame.h"
#include "game/people/RagdollSwitch.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanoidRig.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TemplateRef.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/TestEngine.h"

namespace rl::test {

/// Degrees between two rotations.
inline float AngleBetween(const Quat& a, const Quat& b) {
  const Quat d = glm::inverse(a) * b;  // atan2 keeps its precision for small angles, acos does not
  return glm::degrees(2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

/// Writes down, in its late update, the world pose of every body part as the animator left it.
/// It joins the scene before the body, so it runs before the ragdoll switch's late update.
class PoseProbe final : public Behaviour {
  RL_BEHAVIOUR(PoseProbe, Behaviour)
 public:
  const game::RagdollHelper* body = nullptr;
  std::vector<Quat> rotations;
  std::vector<Vec3> positions;
  void LateUpdate() override {
    rotations.clear();
    positions.clear();
    for (const game::BodyPart& part : body->BodyParts()) {
      const bool alive = static_cast<bool>(part.object);
      rotations.push_back(alive ? part.transform->Rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f));
      positions.push_back(alive ? part.transform->Position() : Vec3(0.0f));
    }
  }
};

/// The shipped humanoid rig standing on a ground slab whose top is at `groundTop` (none when
/// `withGround` is false), stepped with frames of 0.02 s. Not a game scene (tests/support/
/// GameScene.h): the ragdoll switch, the impact tool and a stick figure act on their own engine
/// callbacks and need no level, controller, hero or camera rig, whose bodies and resets would
/// only stand in the way; and a slab above the levels' ground at 0 shows a floor height that a
/// body takes for granted.
struct RagdollScene {
  TestEngine t{0.02f};
  Scene* scene = nullptr;
  PoseProbe* probe = nullptr;
  SceneObject* body = nullptr;
  game::RagdollHelper* helper = nullptr;
  Animator* animator = nullptr;
  HumanoidRig* rig = nullptr;

  explicit RagdollScene(float groundTop = 5.0f, bool withGround = true) {
    game::RegisterGameBehaviours(t.engine->Registry());
    scene = &t.NewScene();
    probe = &scene->CreateObject("Probe").AddComponent<PoseProbe>();
    if (withGround) {
      SceneObject& ground = scene->CreateObject("Ground");
      ground.GetTransform().SetPosition(Vec3(0.0f, groundTop - 0.5f, 0.0f));
      ground.AddComponent<BoxCollider>().SetSize(Vec3(40.0f, 1.0f, 40.0f));
    }
    auto prefab = t.engine->GetResources().Load("prefabs/people/HumanoidRig");
    body = &scene->Instantiate(prefab->Root(), Vec3(0.0f, groundTop, 0.0f),
                               Quat(1.0f, 0.0f, 0.0f, 0.0f));
    helper = body->GetComponent<game::RagdollHelper>();
    animator = body->GetComponent<Animator>();
    rig = body->GetComponent<HumanoidRig>();
    probe->body = helper;
  }

  Transform& BoneT(HumanBone bone) const { return rig->Bone(bone)->GetTransform(); }
  std::vector<Rigidbody*> Bodies() const { return body->GetComponentsInChildren<Rigidbody>(); }
  double Now() const { return t.engine->GetTime().Elapsed(); }
};

}  // namespace rl::test
