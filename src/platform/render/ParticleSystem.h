#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"

namespace rl {

/// Simple CPU particles: emitted from the object's position in a cone around its up axis, moving
/// in world space under gravity, growing or shrinking and fading from start to end colour over
/// their lifetime, drawn as round soft dots facing the camera. Time is game time, so slow motion
/// slows them. The operations act on this system and, unless told otherwise, on the particle
/// systems of its descendants.
class ParticleSystem final : public Behaviour {
  RL_BEHAVIOUR(ParticleSystem, Behaviour)
 public:
  static void Describe(FieldList<ParticleSystem>& f);
  /// Level data asking for more particles at once is refused: each is simulated every frame.
  static constexpr int kMaxParticleCount = 10000;

  bool playOnAwake = true;
  bool looping = true;
  float duration = 1.0f;       ///< seconds of game time per loop
  float rateOverTime = 20.0f;  ///< particles per second while emitting
  int burstCount = 0;          ///< particles emitted at once at the start of each loop
  float startLifetime = 1.0f;  ///< seconds
  float startSpeed = 3.0f;     ///< scene units per second
  float startSize = 0.3f;      ///< scene units across
  float endSize = 0.0f;        ///< scene units across at the end of life
  Color startColor{1.0f, 0.8f, 0.3f, 1.0f};
  Color endColor{1.0f, 0.3f, 0.1f, 0.0f};
  float gravity = 0.0f;      ///< scene units per second squared, downwards
  float coneAngle = 25.0f;   ///< degrees from the up axis; 180 emits in every direction
  float shapeRadius = 0.0f;  ///< scene units: particles start within this sphere
  int maxParticles = 500;

  struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;       ///< seconds
    float lifetime = 1.0f;  ///< seconds
  };

  void Play(bool withChildren = true);
  /// Stops emitting; live particles live out their lifetime.
  void Stop(bool withChildren = true);
  /// Removes every live particle at once; emission goes on if playing.
  void Clear(bool withChildren = true);
  bool IsPlaying() const { return playing_; }
  /// Playing, or particles still in the air.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  /// Size and colour of a particle at its age.
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;

  void OnCopied() override;
  void OnCreate() override;
  void OnEnable() override;
  void Update() override;

 private:
  template <class F>
  void ForSelfAndChildren(bool withChildren, F&& f);
  void Emit(int count);
  void ReserveParticles();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float loopTime_ = 0.0f;   ///< seconds into the current loop
  float emitDebt_ = 0.0f;   ///< fraction of a particle owed to the rate
  bool burstDone_ = false;  ///< the burst of the current loop has been emitted
  bool seeded_ = false;
  Random random_;
};

}  // namespace rl
