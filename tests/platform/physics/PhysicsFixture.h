/*
 * Gives the physics tests a scene to fill, builders for boxes, bodies and a ground slab, and a
 * probe component that turns contact callbacks into strings. A test places its objects, adds a
 * probe where it wants to listen, advances frames through t, and compares the probe's events with
 * the run it expects. Queries and counts are read straight from the scene's physics world.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestEngine.h"

namespace rl::test {

/// Writes every contact callback its object gets, as "trigger-enter:Other" or
/// "collision-exit:Other", and keeps the last collision it was told about.
class ContactProbe final : public Behaviour {
  RL_BEHAVIOUR(ContactProbe, Behaviour)

 public:
  std::vector<std::string> events;
  std::vector<std::string> tags;  ///< the other side's tag, for each enter
  int stays = 0;
  Collision lastCollision;
  // Set by enters and exits but not by stays. It is a plain pointer, so read it only while that
  // collider still exists.
  Collider* lastOther = nullptr;

  void OnTriggerEnter(Collider& other) override { Enter("trigger-enter", other); }
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider& other) override { Note("trigger-exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    lastCollision = c;
    Enter("collision-enter", *c.collider);
  }
  void OnCollisionStay(const Collision& c) override {
    lastCollision = c;
    ++stays;
  }
  // Leaves lastCollision alone: after an exit it still holds the last enter or stay.
  void OnCollisionExit(const Collision& c) override { Note("collision-exit", *c.collider); }

  // Matches by prefix, since rfind from position 0 can match only at the start: "trigger-enter"
  // counts enters from all objects, "trigger-enter:Zone" just those from names that begin with
  // Zone.
  int Count(const std::string& what) const {
    int n = 0;
    for (const std::string& e : events) n += e.rfind(what, 0) == 0 ? 1 : 0;
    return n;
  }

 private:
  void Enter(const char* what, Collider& other) {
    tags.push_back(other.Tag());
    Note(what, other);
  }
  void Note(const char* what, Collider& other) {
    lastOther = &other;
    events.push_back(std::string(what) + ":" + other.Owner().Name());
  }
};

/// A scene stepped in frames of 0.02 s, so each frame runs exactly one physics step.
class PhysicsTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  // Must stay declared before scene: members are initialised in declaration order, and scene comes
  // from a call on t.
  TestEngine t{kStep};
  Scene& scene = t.NewScene();

  PhysicsWorld& World() { return scene.GetSystem<PhysicsWorld>(); }

  SceneObject& Object(const char* name, const Vec3& position, SceneObject* parent = nullptr) {
    SceneObject& o = scene.CreateObject(name, parent);
    o.GetTransform().SetPosition(position);
    return o;
  }
  BoxCollider& Box(SceneObject& o, const Vec3& size, bool trigger = false) {
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return box;
  }
  Rigidbody& Body(SceneObject& o, bool kinematic, float mass = 1.0f) {
    auto& body = o.AddComponent<Rigidbody>();
    body.SetKinematic(kinematic);
    body.SetMass(mass);
    return body;
  }
  // The slab is 1 thick and centred half a unit below top: top = -3 puts the centre at -3.5 and
  // the upper face at -3.
  SceneObject& Ground(int layer = 0, float top = 0.0f) {
    SceneObject& ground = Object("Ground", Vec3(0.0f, top - 0.5f, 0.0f));
    ground.SetLayer(layer);
    Box(ground, Vec3(40.0f, 1.0f, 40.0f));
    return ground;
  }
};

inline void ExpectNear(const Vec3& expected, const Vec3& actual, float tolerance = 1e-4f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance);
  EXPECT_NEAR(expected.y, actual.y, tolerance);
  EXPECT_NEAR(expected.z, actual.z, tolerance);
}

}  // namespace rl::test
