#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Math.h"

namespace rl {

class Collider;
class Joint;
class Rigidbody;
class Scene;
class SceneObject;

/// A set of layers (bit n = layer n) that a query looks at.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
inline constexpr LayerMask LayerBit(int layer) {
  return LayerMask{1} << layer;
}
/// Every layer but 2, the layer that rays pass through.
inline constexpr LayerMask kDefaultRayLayers = kAllLayers & ~LayerBit(2);

/// Whether a query sees trigger volumes.
enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
  Vec3 point{0.0f};       ///< where the ray meets the surface (world)
  Vec3 normal{0.0f};      ///< surface normal there, unit length
  float distance = 0.0f;  ///< from the ray's origin, scene units
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  ///< the collider's body, or null for a static collider
};

/// The physics of one scene, on Bullet: `scene.GetSystem<PhysicsWorld>()`. Colliders, bodies and
/// joints enter it when they are enabled and leave when they are disabled. Each fixed step it
/// takes kinematic bodies and static colliders from their objects, steps the simulation by
/// exactly the step's length, writes dynamic bodies back to their objects, then raises the
/// contact callbacks: trigger and collision enter, stay and exit, to every live behaviour on both
/// objects (and on the body's object for colliders on child objects). A trigger fires with any
/// other collider, static and kinematic ones included, except the bones of an animated rig: the
/// untagged solid colliders of a kinematic body nested inside another physics object (a person's
/// limbs below its own volume), which a level holds by the hundred and nothing tells apart;
/// whether a body counts as such is settled when it is built. Solid colliders collide, and
/// report it, only when at least one side is a dynamic body. A contact counts while the two
/// volumes overlap.
/// The same scene stepped with the same inputs gives the same poses, bit for bit.
class PhysicsWorld final : public FrameSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Scene units per second squared; (0, -9.81, 0) by default.
  Vec3 Gravity() const { return gravity_; }
  void SetGravity(const Vec3& gravity);

  void OnPhysicsStep(Scene& scene, float seconds) override;
  /// One physics step of `seconds` game time; OnPhysicsStep is this for the engine.
  void Step(float seconds);
  /// Takes every static collider and kinematic body from its object now. Queries otherwise see
  /// the poses of the last step (plus whatever was added or resized since).
  void SyncTransforms();

  /// The nearest hit along the ray within `maxDistance` (scene units; infinity: no limit).
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    LayerMask layers = kAllLayers,
                                    QueryTriggers triggers = QueryTriggers::Collide);
  /// Every collider the ray meets, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                     LayerMask layers = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Collide);
  /// The same into `hits`, cleared first: a caller that keeps its list allocates nothing once
  /// the list has grown, for rays cast every frame.
  void RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layers,
                  QueryTriggers triggers, std::vector<RaycastHit>& hits);
  /// Every collider that overlaps the sphere, in the order they entered the world.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                       LayerMask layers = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);

  /// What is in the world (for tools and tests).
  std::size_t ColliderCount() const { return colliders_.size() - colliderHoles_; }
  std::size_t BodyCount() const { return bodies_.size() - bodyHoles_; }
  /// Pairs of colliders in contact after the last step (less those that have ended since).
  std::size_t ContactCount() const { return live_.size() - endedContacts_; }

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class Joint;
  struct Impl;
  /// Two colliders in contact, keyed by their serials (a < b).
  struct LiveContact {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    bool trigger = false;
    Collider* ca = nullptr;
    Collider* cb = nullptr;
    bool heardA = false;  ///< ca's side has been told of the enter
    bool heardB = false;
    bool ended = false;  ///< a side left the world since the step: no longer live
    std::uint32_t pointBegin = 0;
    std::uint32_t pointCount = 0;
  };
  /// Stay goes on (an enter for a side that has not heard of the pair yet); Exit ends it.
  enum class Phase : std::uint8_t { Enter, Stay, Exit };
  struct ContactEvent {
    Phase phase = Phase::Enter;
    LiveContact contact;
  };
  /// A contact point found this step, on the manifold's first collider's side.
  struct RawPoint {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    bool trigger = false;
    std::uint32_t order = 0;  ///< position in the scan, to keep the sort deterministic
    Collider* ca = nullptr;
    Collider* cb = nullptr;
    Vec3 point{0.0f};
    Vec3 normalOnB{0.0f};  ///< from b towards a
    float separation = 0.0f;
  };

  void Register(Collider& collider);
  void Unregister(Collider& collider, bool raiseExits);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(Joint& joint);
  void Unregister(Joint& joint);
  void ColliderChanged(Collider& collider);
  void BodyChanged(Rigidbody& body);
  void JointChanged(Joint& joint);
  /// The body's object was moved by code: the body jumps there.
  void Teleport(Rigidbody& body);

  /// Builds what was added or changed since the last step.
  void Flush();
  void BuildCollider(Collider& collider);
  void DestroyColliderObject(Collider& collider);
  void BuildBody(Rigidbody& body);
  // The steps of BuildBody, in order (PhysicsWorldBuilding.cpp).
  struct BodyMotion;
  struct BodyShape;
  BodyMotion MotionOf(const Rigidbody& body) const;
  BodyShape ShapeOf(Rigidbody& body);
  /// Makes the collider's shape again unless the one it has still fits its scale.
  void FitShape(Collider& collider);
  /// The body's Bullet body, made the first time, given its shape and its kind.
  void MakeBulletBody(Rigidbody& body, const BodyShape& shape);
  /// Mass, flags, gravity, damping, sleeping and the material of its first collider.
  void ApplyBodySettings(Rigidbody& body, const BodyShape& shape);
  /// Puts the body into the world where it stood and moving as it moved, and records what was
  /// written to it.
  void EnterWorld(Rigidbody& body, const BodyMotion& motion, const BodyShape& shape);
  void RemoveBodyFromWorld(Rigidbody& body);
  void BuildJoint(Joint& joint);
  void DestroyConstraint(Joint& joint);
  void DestroyJointsOf(Rigidbody& body);
  /// Empties the slot of `member`, which is leaving a registration list; once half the slots
  /// are empty, closes them up, keeping the order.
  template <class T>
  static void Vacate(std::vector<T*>& list, std::size_t& holes, T& member);
  /// The nearest registered body on the collider's object or above it, or null.
  Rigidbody* FindBodyFor(const Collider& collider, const Rigidbody* except) const;
  void Attach(Collider& collider, Rigidbody* body);
  void SyncFromObjects(bool dynamicTeleports);
  void WriteBack();
  /// Sizes the list of shapes waiting to be deleted for what is registered.
  void ReserveGraveyard();
  /// Keeps Bullet's memory ready for what the registered bodies and joints will need.
  void KeepBulletRoom();
  /// Sizes the contact lists for a world of `colliders` colliders.
  void ReserveContacts(std::size_t colliders);
  void CollectContacts();
  void DeliverContacts();
  /// Ends every live contact of `collider`, which is leaving the world, waking the bodies it
  /// touched; raises their exits when `raiseExits`.
  void EndContactsOf(Collider& collider, bool raiseExits);
  void Deliver(const ContactEvent& event);
  LiveContact* FindLive(const LiveContact& key);

  std::unique_ptr<Impl> impl_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::uint32_t nextSerial_ = 1;
  float lastStep_ = 0.02f;
  // Registered, in registration order; a leaving one empties its slot (null), so leaving costs
  // nothing; the lists close up once half their slots are empty.
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Joint*> joints_;
  std::size_t colliderHoles_ = 0;
  std::size_t bodyHoles_ = 0;
  std::size_t jointHoles_ = 0;
  // Each list is reserved for every registered member, so marking one never allocates.
  std::vector<Collider*> pendingColliders_;   ///< exactly those whose needsBuild_ is set
  std::vector<Rigidbody*> pendingBodies_;     ///< exactly those whose needsBuild_ is set
  std::vector<Collider*> flushingColliders_;  ///< taken from pendingColliders_ while building
  std::vector<Rigidbody*> flushingBodies_;    ///< taken from pendingBodies_ while building
  bool flushing_ = false;
  bool jointsPending_ = false;     ///< some joint was added, changed or broken
  std::vector<LiveContact> live_;  ///< sorted by collider serials
  /// Positions in live_ sorted by the second serial, so a collider's contacts are found
  /// without walking them all.
  std::vector<std::uint32_t> liveBySecond_;
  std::size_t endedContacts_ = 0;  ///< entries of live_ marked ended since the step
  std::vector<LiveContact> next_;
  std::vector<ContactEvent> events_;
  std::vector<RawPoint> points_;
  /// Exits a leaving collider raises, a stack: an exit callback may take more colliders out.
  std::vector<LiveContact> endedByLeaving_;
  std::uint64_t endings_ = 0;  ///< counts the times contacts were ended outside the diff
};

}  // namespace rl
