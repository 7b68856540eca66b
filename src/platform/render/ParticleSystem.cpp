#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(ParticleSystem)

void ParticleSystem::Describe(FieldList<ParticleSystem>& f) {
  f.Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("looping", &ParticleSystem::looping)
      .Field("duration", &ParticleSystem::duration)
      .Unit(FieldUnit::Seconds)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("burstCount", &ParticleSystem::burstCount, FieldRange<int>{0, kMaxParticleCount})
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Unit(FieldUnit::Seconds)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Unit(FieldUnit::SceneUnitsPerSecond)
      .Field("startSize", &ParticleSystem::startSize)
      .Unit(FieldUnit::SceneUnits)
      .Field("endSize", &ParticleSystem::endSize)
      .Unit(FieldUnit::SceneUnits)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("coneAngle", &ParticleSystem::coneAngle)
      .Unit(FieldUnit::Degrees)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Unit(FieldUnit::SceneUnits)
      .Field("maxParticles", &ParticleSystem::maxParticles, FieldRange<int>{0, kMaxParticleCount});
}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  // Inactive descendants too: a stop or clear must reach an effect that is hidden right now.
  for (ParticleSystem* p : Owner().GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    if (p.playing_) return;
    p.playing_ = true;
    p.loopTime_ = 0.0f;
    p.emitDebt_ = 0.0f;
    p.burstDone_ = false;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.playing_ = false; });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::ReserveParticles() {
  // The whole cap at once: an effect going off mid-accident then never grows its list in a frame.
  particles_.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
}

void ParticleSystem::OnCopied() {
  // When copied, so that a copy built ahead of play enters it with the room.
  ReserveParticles();
}

void ParticleSystem::OnCreate() {
  // A system added in code was never copied; for a copy the room is there already.
  ReserveParticles();
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play(false);
}

float ParticleSystem::SizeOf(const Particle& p) const {
  const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  return Lerp(startSize, endSize, t);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  const float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  return Color{Lerp(startColor.r, endColor.r, t), Lerp(startColor.g, endColor.g, t),
               Lerp(startColor.b, endColor.b, t), Lerp(startColor.a, endColor.a, t)};
}

void ParticleSystem::Emit(int count) {
  if (!seeded_) {
    // Seeded from the object's name, not the engine's generator, so that adding an effect to a
    // level does not change the random numbers the game itself draws.
    std::uint64_t h = 1469598103934665603ull;
    for (char c : Owner().Name()) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    random_.Seed(h);
    seeded_ = true;
  }
  // A cap raised by code after creation is taken in one step rather than grown into.
  if (particles_.capacity() < static_cast<std::size_t>(maxParticles))
    particles_.reserve(static_cast<std::size_t>(maxParticles));
  const Transform& t = GetTransform();
  const Vec3 origin = t.Position();
  const Quat rotation = t.Rotation();
  const float maxAngle = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // A direction uniformly spread over the cone's cap.
    const float cosMax = std::cos(maxAngle);
    const float cosTheta = 1.0f - random_.Value() * (1.0f - cosMax);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random_.Value() * 6.2831853f;
    const Vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    const Vec3 direction = rotation * local;
    Particle p;
    p.position = origin + direction * (shapeRadius * random_.Value());
    p.velocity = direction * startSpeed;
    p.lifetime = std::max(startLifetime, 1e-3f);
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  const float dt = GetEngine().GetTime().DeltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!playing_) return;
  if (!burstDone_) {
    Emit(burstCount);
    burstDone_ = true;
  }
  const float loopLength = std::max(duration, 1e-3f);
  float emitTime = dt;
  if (loopTime_ + dt >= loopLength && !looping) emitTime = std::max(0.0f, loopLength - loopTime_);
  emitDebt_ += rateOverTime * emitTime;
  const int whole = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(whole);
  Emit(whole);
  loopTime_ += dt;
  if (loopTime_ >= loopLength) {
    if (looping) {
      loopTime_ = std::fmod(loopTime_, loopLength);
      burstDone_ = false;
    } else {
      playing_ = false;
    }
  }
}

}  // namespace rl
