// The cost of one fixed physics step in a level-sized scene (ten ragdolls of eleven bodies, twenty
// obstacles, a few triggers), through the engine and on a bare Bullet world holding the same
// bodies, shapes and joints, measured side by side.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace rl {
namespace {

constexpr float kStep = 0.02f;
// Each scene is stepped this many times (three seconds: the fall, the pile-up and the settling)
// before a fresh one is built, so the figure averages a whole accident rather than a scene at rest.
constexpr int kStepsPerScene = 150;

enum class Shape { Box, Sphere, CapsuleX, CapsuleY };
enum class JointKind { None, Cone, Hinge };

struct BodyDesc {
  const char* name;
  Shape shape;
  Vec3 size;      ///< box edges; x: radius, y: full height for spheres and capsules
  Vec3 position;  ///< world, at the ragdoll's rest pose
  float mass;
  int parent;  ///< index of the parent bone, or -1
  JointKind joint;
  Vec3 anchor;  ///< in the bone's own space
  Vec3 axis;
  bool dynamic;
  bool trigger;
};

/// One ragdoll standing at the origin: hips first, every bone after its parent.
std::vector<BodyDesc> Ragdoll() {
  const Vec3 up(0, 1, 0), side(1, 0, 0), front(0, 0, 1);
  // clang-format off
  return {
      {"Hips", Shape::Box, {0.3f, 0.2f, 0.2f}, {0, 1.0f, 0}, 3, -1, JointKind::None, {}, {}, true, false},
      {"Spine", Shape::Box, {0.3f, 0.4f, 0.2f}, {0, 1.35f, 0}, 3, 0, JointKind::Cone, {0, -0.2f, 0}, up, true, false},
      {"Head", Shape::Sphere, {0.12f, 0, 0}, {0, 1.7f, 0}, 1, 1, JointKind::Cone, {0, -0.15f, 0}, up, true, false},
      {"UpperArmL", Shape::CapsuleX, {0.05f, 0.3f, 0}, {-0.33f, 1.5f, 0}, 1, 1, JointKind::Cone, {0.16f, 0, 0}, side, true, false},
      {"LowerArmL", Shape::CapsuleX, {0.05f, 0.3f, 0}, {-0.65f, 1.5f, 0}, 1, 3, JointKind::Hinge, {0.16f, 0, 0}, front, true, false},
      {"UpperArmR", Shape::CapsuleX, {0.05f, 0.3f, 0}, {0.33f, 1.5f, 0}, 1, 1, JointKind::Cone, {-0.16f, 0, 0}, side, true, false},
      {"LowerArmR", Shape::CapsuleX, {0.05f, 0.3f, 0}, {0.65f, 1.5f, 0}, 1, 5, JointKind::Hinge, {-0.16f, 0, 0}, front, true, false},
      {"UpperLegL", Shape::CapsuleY, {0.07f, 0.45f, 0}, {-0.1f, 0.67f, 0}, 2, 0, JointKind::Cone, {0, 0.23f, 0}, up, true, false},
      {"LowerLegL", Shape::CapsuleY, {0.06f, 0.45f, 0}, {-0.1f, 0.21f, 0}, 1.5f, 7, JointKind::Hinge, {0, 0.23f, 0}, side, true, false},
      {"UpperLegR", Shape::CapsuleY, {0.07f, 0.45f, 0}, {0.1f, 0.67f, 0}, 2, 0, JointKind::Cone, {0, 0.23f, 0}, up, true, false},
      {"LowerLegR", Shape::CapsuleY, {0.06f, 0.45f, 0}, {0.1f, 0.21f, 0}, 1.5f, 9, JointKind::Hinge, {0, 0.23f, 0}, side, true, false},
  };
  // clang-format on
}

/// A box with no joint: the ground, an obstacle or a trigger zone.
BodyDesc Box(const char* name, Vec3 size, Vec3 position, float mass, bool dynamic, bool trigger) {
  return {name, Shape::Box, size, position, mass, -1, JointKind::None, {}, {}, dynamic, trigger};
}

/// The whole level: ragdolls in a row, lifted and tipped so they fall into the obstacles.
struct LevelDesc {
  std::vector<BodyDesc> bodies;
  std::vector<Quat> rotations;  ///< world rotation of each body
  std::vector<int> ragdollOf;   ///< which ragdoll a bone belongs to, -1 for the rest
};

LevelDesc Level() {
  LevelDesc level;
  auto add = [&](BodyDesc d, const Quat& r, int ragdoll) {
    level.bodies.push_back(d);
    level.rotations.push_back(r);
    level.ragdollOf.push_back(ragdoll);
  };
  add(Box("Ground", {60, 1, 60}, {0, -0.5f, 0}, 0, false, false), Quat(1, 0, 0, 0), -1);
  for (int r = 0; r < 10; ++r) {
    const Vec3 base(-9.0f + 2.0f * float(r), 0.6f, 0.0f);
    const Quat tip =
        glm::angleAxis(glm::radians(10.0f + 3.0f * float(r)), Vec3(1, 0, 0.3f * float(r % 3)));
    const std::size_t first = level.bodies.size();
    for (BodyDesc bone : Ragdoll()) {
      bone.position = base + tip * bone.position;
      if (bone.parent >= 0) bone.parent += int(first);
      add(bone, tip, r);
    }
  }
  for (int i = 0; i < 20; ++i) {
    const Vec3 at(-9.5f + float(i), 0.3f, 1.2f + 0.4f * float(i % 3));
    add(Box("Obstacle", {0.6f, 0.6f, 0.6f}, at, 2, true, false), Quat(1, 0, 0, 0), -1);
  }
  for (int i = 0; i < 3; ++i) {
    add(Box("Zone", {2, 2, 2}, {-6.0f + 6.0f * float(i), 1, 1}, 0, false, true), Quat(1, 0, 0, 0),
        -1);
  }
  return level;
}

// ---------------------------------------------------------------------------------------------
// Through the engine

struct EngineLevel {
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;

  EngineLevel() {
    EngineConfig config;
    config.clock = std::make_unique<ManualClock>(kStep);
    engine = std::make_unique<Engine>(std::move(config));
    scene = &engine->CreateScene("Bench");
    const LevelDesc level = Level();
    std::vector<SceneObject*> objects;
    std::vector<SceneObject*> roots(10, nullptr);
    for (std::size_t i = 0; i < level.bodies.size(); ++i) {
      const BodyDesc& d = level.bodies[i];
      SceneObject* parent = nullptr;
      if (d.parent >= 0) {
        parent = objects[std::size_t(d.parent)];
      } else if (level.ragdollOf[i] >= 0) {
        // Bones hang under an unmoving root object, as in a rigged character.
        SceneObject*& root = roots[std::size_t(level.ragdollOf[i])];
        if (root == nullptr) root = &scene->CreateObject("Ragdoll");
        parent = root;
      }
      SceneObject& o = scene->CreateObject(d.name, parent);
      o.GetTransform().SetPositionAndRotation(d.position, level.rotations[i]);
      objects.push_back(&o);
      Collider* collider = nullptr;
      switch (d.shape) {
        case Shape::Box: {
          auto& box = o.AddComponent<BoxCollider>();
          box.SetSize(d.size);
          collider = &box;
          break;
        }
        case Shape::Sphere:
          collider = &o.AddComponent<SphereCollider>();
          static_cast<SphereCollider*>(collider)->SetRadius(d.size.x);
          break;
        case Shape::CapsuleX:
        case Shape::CapsuleY: {
          auto& capsule = o.AddComponent<CapsuleCollider>();
          capsule.SetRadius(d.size.x);
          capsule.SetHeight(d.size.y);
          capsule.SetDirection(d.shape == Shape::CapsuleX ? CapsuleDirection::X
                                                          : CapsuleDirection::Y);
          collider = &capsule;
          break;
        }
      }
      collider->SetTrigger(d.trigger);
      if (d.dynamic) o.AddComponent<Rigidbody>().SetMass(d.mass);
    }
    for (std::size_t i = 0; i < level.bodies.size(); ++i) {
      const BodyDesc& d = level.bodies[i];
      if (d.joint == JointKind::None) continue;
      Joint* joint = nullptr;
      if (d.joint == JointKind::Cone) {
        auto& cone = objects[i]->AddComponent<ConeTwistJoint>();
        cone.SetSpans(45.0f, 45.0f, 20.0f);
        joint = &cone;
      } else {
        auto& hinge = objects[i]->AddComponent<HingeJoint>();
        hinge.SetLimits(true, -5.0f, 120.0f);
        joint = &hinge;
      }
      joint->SetConnectedBody(objects[std::size_t(d.parent)]->GetComponent<Rigidbody>());
      joint->SetAnchor(d.anchor);
      joint->SetAxis(d.axis);
    }
    engine->RunFrame();  // builds the world: the first frame's step is not what we measure
  }
};

void BM_EngineFixedStep(benchmark::State& state) {
  std::unique_ptr<EngineLevel> level;
  int steps = kStepsPerScene;
  std::size_t contacts = 0;
  for (auto _ : state) {
    if (steps == kStepsPerScene) {
      state.PauseTiming();
      level.reset();
      level = std::make_unique<EngineLevel>();
      steps = 0;
      state.ResumeTiming();
    }
    level->scene->GetSystem<PhysicsWorld>().Step(kStep);
    contacts += level->scene->GetSystem<PhysicsWorld>().ContactCount();
    ++steps;
  }
  state.counters["contacts"] =
      benchmark::Counter(double(contacts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EngineFixedStep)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// ---------------------------------------------------------------------------------------------
// The same bodies on a bare Bullet world, set up as the engine sets up its own

btVector3 Bt(const Vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
btQuaternion Bt(const Quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}

/// A rotation whose x axis is `axis` (the engine's joint frame with its default secondary axis).
btQuaternion FrameBasis(const Vec3& axis) {
  const Vec3 x = glm::normalize(axis);
  Vec3 y = Vec3(0, 1, 0) - x * glm::dot(Vec3(0, 1, 0), x);
  if (glm::length(y) <= 1e-5f) y = Vec3(1, 0, 0) - x * glm::dot(Vec3(1, 0, 0), x);
  y = glm::normalize(y);
  return Bt(glm::normalize(glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)))));
}

struct BareLevel {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;

  BareLevel() {
    world.setGravity(btVector3(0, -9.81, 0));
    const LevelDesc level = Level();
    std::vector<btRigidBody*> bodies(level.bodies.size(), nullptr);
    for (std::size_t i = 0; i < level.bodies.size(); ++i) {
      const BodyDesc& d = level.bodies[i];
      btCollisionShape* shape = nullptr;
      switch (d.shape) {
        case Shape::Box: {
          auto* box = new btBoxShape(Bt(d.size * 0.5f));
          const float smallest = std::min(d.size.x, std::min(d.size.y, d.size.z)) * 0.5f;
          if (smallest < 0.2f) box->setMargin(smallest * 0.2f);
          shape = box;
          break;
        }
        case Shape::Sphere:
          shape = new btSphereShape(d.size.x);
          break;
        case Shape::CapsuleX:
          shape = new btCapsuleShapeX(d.size.x, d.size.y - 2 * d.size.x);
          break;
        case Shape::CapsuleY:
          shape = new btCapsuleShape(d.size.x, d.size.y - 2 * d.size.x);
          break;
      }
      shapes.emplace_back(shape);
      const btTransform pose(Bt(level.rotations[i]), Bt(d.position));
      if (d.dynamic) {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(d.mass, inertia);
        auto* body = new btRigidBody(
            btRigidBody::btRigidBodyConstructionInfo(d.mass, nullptr, shape, inertia));
        body->setCenterOfMassTransform(pose);
        body->setDamping(0.0, 1.0 - std::exp(-0.05));
        body->setSleepingThresholds(0.05, 0.05);
        body->setFriction(0.6);
        world.addRigidBody(body);
        bodies[i] = body;
        objects.emplace_back(body);
      } else {
        auto* object = new btCollisionObject;
        object->setCollisionShape(shape);
        object->setWorldTransform(pose);
        object->setFriction(0.6);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  (d.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        world.addCollisionObject(object, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.emplace_back(object);
      }
    }
    const btQuaternion zToX(btVector3(0, 1, 0), SIMD_HALF_PI);
    for (std::size_t i = 0; i < level.bodies.size(); ++i) {
      const BodyDesc& d = level.bodies[i];
      if (d.joint == JointKind::None) continue;
      btRigidBody& a = *bodies[i];
      btRigidBody& b = *bodies[std::size_t(d.parent)];
      btTransform inA(FrameBasis(d.axis), Bt(d.anchor));
      btTransform inB = b.getCenterOfMassTransform().inverse() * a.getCenterOfMassTransform() * inA;
      btTypedConstraint* c = nullptr;
      if (d.joint == JointKind::Cone) {
        auto* cone = new btConeTwistConstraint(a, b, inA, inB);
        cone->setLimit(glm::radians(45.0f), glm::radians(45.0f), glm::radians(20.0f));
        c = cone;
      } else {
        inA.setRotation(inA.getRotation() * zToX);
        inB.setRotation(inB.getRotation() * zToX);
        auto* hinge = new btHingeConstraint(a, b, inA, inB);
        hinge->setLimit(glm::radians(-5.0f), glm::radians(120.0f));
        c = hinge;
      }
      world.addConstraint(c, true);
      constraints.emplace_back(c);
    }
    world.stepSimulation(kStep, 0);  // as the engine's first frame
  }

  ~BareLevel() {
    for (auto& c : constraints) world.removeConstraint(c.get());
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
};

void BM_BareBulletFixedStep(benchmark::State& state) {
  std::unique_ptr<BareLevel> level;
  int steps = kStepsPerScene;
  std::size_t manifolds = 0;
  for (auto _ : state) {
    if (steps == kStepsPerScene) {
      state.PauseTiming();
      level.reset();
      level = std::make_unique<BareLevel>();
      steps = 0;
      state.ResumeTiming();
    }
    level->world.stepSimulation(kStep, 0);
    manifolds += std::size_t(level->dispatcher.getNumManifolds());
    ++steps;
  }
  state.counters["manifolds"] =
      benchmark::Counter(double(manifolds), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BareBulletFixedStep)->Unit(benchmark::kMicrosecond)->Iterations(3000);

/// Both worlds stepped in turn in the same iterations, each step timed on its own, so a busy
/// machine slows both alike and the ratio stays meaningful.
void BM_SideBySide(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  std::unique_ptr<EngineLevel> engineLevel;
  std::unique_ptr<BareLevel> bareLevel;
  int steps = kStepsPerScene;
  double engineSeconds = 0.0;
  double bareSeconds = 0.0;
  for (auto _ : state) {
    if (steps == kStepsPerScene) {
      state.PauseTiming();
      engineLevel.reset();
      bareLevel.reset();
      engineLevel = std::make_unique<EngineLevel>();
      bareLevel = std::make_unique<BareLevel>();
      steps = 0;
      state.ResumeTiming();
    }
    const auto t0 = Clock::now();
    engineLevel->scene->GetSystem<PhysicsWorld>().Step(kStep);
    const auto t1 = Clock::now();
    bareLevel->world.stepSimulation(kStep, 0);
    const auto t2 = Clock::now();
    engineSeconds += std::chrono::duration<double>(t1 - t0).count();
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    ++steps;
  }
  const double n = double(state.iterations());
  state.counters["engine_us"] = engineSeconds / n * 1e6;
  state.counters["bare_us"] = bareSeconds / n * 1e6;
  state.counters["ratio"] = bareSeconds > 0.0 ? engineSeconds / bareSeconds : 0.0;
}
BENCHMARK(BM_SideBySide)->Unit(benchmark::kMicrosecond)->Iterations(6000);

/// The usual case in a level: the same ragdolls animated, every bone kinematic and moved by its
/// animation each step (here a sway of each bone about its rest pose), the obstacles at rest.
void BM_EngineFixedStepAnimated(benchmark::State& state) {
  EngineLevel level;
  PhysicsWorld& world = level.scene->GetSystem<PhysicsWorld>();
  std::vector<SceneObject*> bones;
  std::vector<Quat> rest;
  for (const auto& root : level.scene->Roots()) {
    if (root->Name() != "Ragdoll") continue;
    for (Rigidbody* body : root->GetComponentsInChildren<Rigidbody>()) {
      body->SetKinematic(true);
      bones.push_back(&body->Owner());
      rest.push_back(body->Owner().GetTransform().LocalRotation());
    }
  }
  for (int i = 0; i < kStepsPerScene; ++i) world.Step(kStep);  // obstacles come to rest
  float t = 0.0f;
  for (auto _ : state) {
    t += kStep;
    const Quat sway = glm::angleAxis(0.2f * std::sin(4.0f * t), Vec3(0, 0, 1));
    for (std::size_t i = 0; i < bones.size(); ++i) {
      bones[i]->GetTransform().SetLocalRotation(rest[i] * sway);
    }
    world.Step(kStep);
  }
  state.counters["bodies"] = double(world.BodyCount());
}
BENCHMARK(BM_EngineFixedStepAnimated)->Unit(benchmark::kMicrosecond);

/// A stick figure's grounded check: a short ray straight down, against the settled level.
void BM_DownwardRay(benchmark::State& state) {
  EngineLevel level;
  PhysicsWorld& world = level.scene->GetSystem<PhysicsWorld>();
  for (int i = 0; i < kStepsPerScene; ++i) world.Step(kStep);
  int hits = 0;
  float x = -9.0f;
  for (auto _ : state) {
    hits +=
        world.Raycast(Vec3(x, 1.0f, 0.5f), Vec3(0, -1, 0), 1.5f, kAllLayers, QueryTriggers::Ignore)
            .has_value();
    x = x > 9.0f ? -9.0f : x + 0.37f;
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_DownwardRay)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rl

BENCHMARK_MAIN();
