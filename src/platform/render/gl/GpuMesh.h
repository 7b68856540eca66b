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

/// Points `count` vec4 attributes from `firstLocation` on at consecutive vec4s of the records of
/// `strideBytes` that start `offset` bytes into the bound array buffer, one record per instance.
void InstanceAttributes(unsigned firstLocation, int count, int strideBytes, std::size_t offset);

/// A mesh's vertices and indices on the GPU, with the instances collected for it this frame.
/// The lists keep their capacity from frame to frame.
struct GpuMesh {
  unsigned vao = 0, vertices = 0, indices = 0;
  int indexCount = 0;
  float footprint = 0.5f;
  float boundingRadius = 1.0f;  ///< around the mesh's origin, its own units
  std::vector<MeshInstance> opaque;
  std::vector<std::pair<float, MeshInstance>> transparent;  ///< by distance to the camera

  explicit GpuMesh(const MeshData& data);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  /// Binds the vertex array with its instances read from `buffer`, starting `offset` bytes in.
  void BindInstances(unsigned buffer, std::size_t offset) const;
};

}  // namespace rl::gl
