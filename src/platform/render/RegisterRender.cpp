/*
 * Adds the rendering behaviour types to the registry passed in, one template call per type, so the
 * full definition of each type must be visible through the headers included here.
 */
#include "platform/render/RegisterRender.h"

#include "platform/core/BehaviourRegistry.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace rl {

void RegisterRenderBehaviours(BehaviourRegistry& registry) {
  registry.Register<MeshRenderer>();
  registry.Register<SkinnedMeshRenderer>();
  registry.Register<LineRenderer>();
  registry.Register<TrailRenderer>();
  registry.Register<ParticleSystem>();
  registry.Register<Light>();
  registry.Register<RenderSettings>();
}

}  // namespace rl
