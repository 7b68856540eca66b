/*
 * Turns a scene's enabled virtual cameras into one picture per step. Step picks a winner, starts
 * or advances a blend, evaluates the winner and, where it is still followed, the outgoing camera,
 * then mixes the two states, adds the brain's own noise and hands the result to Place. output_
 * carries over between steps, because a new blend starts from the picture it last held. OnCreate
 * and OnDestroy add the brain to and remove it from the scene's CameraSystem, which drives Step.
 */
#include "platform/camera/CameraBrain.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(CameraBrain)

template <>
struct FieldTraits<CameraBlendOverride> {
  // A key that is absent leaves its member as it was; on a newly constructed override that means
  // "*" for either name and 2 seconds.
  static void Read(const nlohmann::json& value, CameraBlendOverride& out, FieldReader& reader) {
    if (!value.is_object()) reader.Fail("expected {\"from\": name, \"to\": name, \"seconds\": s}");
    if (value.contains("from")) FieldTraits<std::string>::Read(value["from"], out.from, reader);
    if (value.contains("to")) FieldTraits<std::string>::Read(value["to"], out.to, reader);
    if (value.contains("seconds")) FieldTraits<float>::Read(value["seconds"], out.seconds, reader);
    if (out.seconds < 0.0f) reader.Fail("\"seconds\" must not be negative");
  }
  static void Copy(const CameraBlendOverride& source, CameraBlendOverride& target, const CopyMap&) {
    target = source;
  }
  static void Write(const CameraBlendOverride& value, nlohmann::json& out, FieldWriter&) {
    out = {{"from", value.from}, {"to", value.to}, {"seconds", WrittenFloat(value.seconds)}};
  }
};

void CameraBrain::Describe(FieldList<CameraBrain>& f) {
  f.Field("defaultBlendSeconds", &CameraBrain::defaultBlendSeconds)
      .Field("customBlends", &CameraBrain::customBlends)
      .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

VirtualCamera* CameraBrain::ActiveVirtualCamera() const {
  return live_.Get();
}

float CameraBrain::BlendSecondsFor(const VirtualCamera* from, const VirtualCamera& to) const {
  const std::string fromName = from ? from->Owner().Name() : std::string();
  // Entries are tried in list order, so a "*" to "*" entry hides every entry after it.
  for (const CameraBlendOverride& blend : customBlends) {
    const bool fromMatches = blend.from == "*" || blend.from == fromName;
    const bool toMatches = blend.to == "*" || blend.to == to.Owner().Name();
    if (fromMatches && toMatches) return std::max(0.0f, blend.seconds);
  }
  return std::max(0.0f, defaultBlendSeconds);
}

float CameraBrain::BlendProgress() const {
  // A zero duration counts as finished, which also keeps it out of the division below.
  if (!blending_ || blendDuration_ <= 0.0f) return 1.0f;
  return std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
}

float CameraBrain::EaseInOut(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The slope is zero at both ends: 0.25 gives 0.0625 * 2.5 = 0.156, and 0.5 stays 0.5.
  return t * t * (3.0f - 2.0f * t);
}

CameraState CameraBrain::Blend(const CameraState& from, const CameraState& to, float t) {
  // Starting from `to` means that what is not mixed below, such as blendHints, takes the incoming
  // camera's value from the first step.
  CameraState out = to;
  out.position = Lerp(from.position, to.position, t);
  out.fieldOfView = Lerp(from.fieldOfView, to.fieldOfView, t);
  out.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, t));
  // The hint on either side is enough to keep the plain slerp rotation.
  const bool ignoreLookAt = ((from.blendHints | to.blendHints) & kBlendHintIgnoreLookAtTarget) != 0;
  if (from.hasLookAt && to.hasLookAt && !ignoreLookAt) {
    // Keep the moving look-at point in view instead of turning through empty space.
    out.lookAtPoint = Lerp(from.lookAtPoint, to.lookAtPoint, t);
    out.lookAtScreenY = Lerp(from.lookAtScreenY, to.lookAtScreenY, t);
    // The aim is solved from the already mixed position and field of view; when the point lies on
    // the lens there is no aim and the slerp stands.
    if (auto aim = AimAt(out.position, out.lookAtPoint, out.lookAtScreenY, out.fieldOfView)) {
      out.rotation = *aim;
    }
  }
  out.hasLookAt = from.hasLookAt && to.hasLookAt;
  return out;
}

void CameraBrain::Step(float gameDeltaSeconds, float realDeltaSeconds) {
  const float dt = ignoreTimeScale ? realDeltaSeconds : gameDeltaSeconds;

  VirtualCamera* best = nullptr;
  for (Behaviour* b : GetScene().Behaviours()) {
    if (!b->GetType().IsA(VirtualCamera::StaticType()) || !b->IsActiveAndEnabled()) continue;
    auto* camera = static_cast<VirtualCamera*>(b);
    if (best == nullptr || camera->priority > best->priority ||
        (camera->priority == best->priority &&
         camera->ActivationStamp() > best->ActivationStamp())) {
      best = camera;
    }
  }
  // With no candidate, output_ and the transform keep their last values. Clearing live_ makes the
  // next camera cut in, since there is then no previous one to blend from.
  if (best == nullptr) {
    live_ = nullptr;
    blending_ = false;
    return;
  }

  VirtualCamera* previous = live_.Get();
  if (best != previous) {
    const float seconds = previous ? BlendSecondsFor(previous, *best) : 0.0f;
    if (seconds > 0.0f) {
      // Blend from the picture on the screen; the outgoing camera keeps moving it while it is
      // still live and the blend did not begin in the middle of another.
      blendFrom_ = output_;
      // blending_ still describes the earlier blend here, so it has to be read before the next
      // line sets it.
      blendFromCamera_ = blending_ ? nullptr : previous;
      blending_ = true;
      // The switching step adds no dt, so its progress is 0 and it still shows the outgoing
      // picture.
      blendElapsed_ = 0.0f;
      blendDuration_ = seconds;
    } else {
      blending_ = false;
      blendFromCamera_ = nullptr;
    }
    live_ = best;
    // The fresh stamp keeps this camera ahead of others of equal priority until one of them is
    // enabled.
    best->MarkActivated();
  } else if (blending_) {
    blendElapsed_ += dt;
    // Once time is up, this same step already shows the target unmixed.
    if (blendElapsed_ >= blendDuration_) {
      blending_ = false;
      blendFromCamera_ = nullptr;
    }
  }

  const Vec2 screen = GetEngine().GetSystem<Input>().ScreenSize();
  // A screen without height gives 0, for which FitHorizontalFieldOfView returns the vertical angle
  // unchanged.
  const float aspect = screen.y > 0.0f ? screen.x / screen.y : 0.0f;
  const CameraState target = best->Evaluate(dt, aspect);
  if (blending_) {
    // If the outgoing camera is gone or disabled during the blend, blendFrom_ keeps its last
    // evaluated state and the blend goes on from there.
    if (VirtualCamera* from = blendFromCamera_.Get(); from && from->IsActiveAndEnabled()) {
      blendFrom_ = from->Evaluate(dt, aspect);
    }
    output_ = Blend(blendFrom_, target, EaseInOut(BlendProgress()));
  } else {
    output_ = target;
  }
  // A noise stage on the brain's own object shakes the picture whichever camera is live.
  if (CameraNoise* noise = GetComponent<CameraNoise>(); noise && noise->Enabled()) {
    noise->Apply(output_, dt);
  }
  Place(output_);
}

void CameraBrain::Place(const CameraState& state) {
  GetTransform().SetPositionAndRotation(state.position, state.rotation);
  if (Camera* lens = GetComponent<Camera>()) lens->fieldOfView = state.fieldOfView;
}

void CameraBrain::OnCreate() {
  GetScene().GetSystem<CameraSystem>().Add(*this);
}

void CameraBrain::OnDestroy() {
  if (CameraSystem* system = GetScene().FindSystem<CameraSystem>()) system->Remove(*this);
}

}  // namespace rl
