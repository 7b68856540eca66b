/*
 * Registers both mesh renderers and ties the base one's field names to its members; the skinned
 * one lists no fields itself.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/FieldTraits.h"

namespace rl {

RL_DEFINE_BEHAVIOUR(MeshRenderer)
RL_DEFINE_BEHAVIOUR(SkinnedMeshRenderer)

void MeshRenderer::Describe(FieldList<MeshRenderer>& f) {
  f.Field("primitive", &MeshRenderer::primitive)
      .Field("mesh", &MeshRenderer::mesh)
      .Field("material", &MeshRenderer::material)
      .Field("castShadows", &MeshRenderer::castShadows);
}

}  // namespace rl
