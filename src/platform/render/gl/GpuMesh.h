#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace rl {
struct MeshData;
}

namespace rl::gl {

/// One drawn copy of a mesh: what the lit shader reads per instance.
struct MeshInstance {
  Mat4 model;
  Vec4 lit;
  Vec4 shade;  ///< alpha 0: derive the shade from the lit colour and the ambient light
};
static_assert(sizeof(MeshInstance) == 24 * sizeof(float));

/// Points float attribute `location` at `floats` floats, `offsetFloats` into each `strideBytes`
/// record of the bound array buffer, advancing once per instance.
void InstanceAttribute(unsigned location, int floats, int strideBytes, int offsetFloats);

/// A mesh's vertices and indices on the GPU, with the instances collected for it this frame.
struct GpuMesh {
  unsigned vao = 0, vertices = 0, indices = 0;
  int indexCount = 0;
  float footprint = 0.5f;
  float boundingRadius = 1.0f;  ///< around the mesh's origin, its own units
  std::vector<MeshInstance> opaque;
  std::vector<std::pair<float, MeshInstance>> transparent;  ///< by distance to the camera

  /// Its vertex array reads the instances from `instanceBuffer`.
  GpuMesh(const MeshData& data, unsigned instanceBuffer);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;
};

}  // namespace rl::gl
