/*
 * Uploads a mesh once into static GPU buffers and records the layout in a vertex array. For each
 * draw, BindInstances points that array's instance attributes at a region of a buffer the caller
 * supplies, so many meshes can share one buffer.
 */
#include "platform/render/gl/GpuMesh.h"

#include <algorithm>
#include <cstdint>

#include "platform/render/Mesh.h"
#include "platform/render/gl/GlApi.h"

namespace rl::gl {

void InstanceAttributes(unsigned firstLocation, int count, int strideBytes, std::size_t offset) {
  for (int i = 0; i < count; ++i) {
    const unsigned location = firstLocation + static_cast<unsigned>(i);
    glEnableVertexAttribArray(location);
    // Each vec4 takes 16 bytes: with an offset of 96, the third attribute (i = 2) starts at byte
    // 128.
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, strideBytes,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(
                              offset + static_cast<std::size_t>(i) * 4 * sizeof(float))));
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
  }
}

GpuMesh::GpuMesh(const MeshData& data) {
  footprint = data.FootprintRadius();
  boundingRadius = 0.0f;
  for (const auto& v : data.vertices) {
    // Measured from the origin, not the centre of the vertices; a mesh without vertices gets 0.
    boundingRadius = std::max(boundingRadius, glm::length(v.position));
  }
  indexCount = static_cast<GLsizei>(data.indices.size());
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vertices);
  glBindBuffer(GL_ARRAY_BUFFER, vertices);
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshData::Vertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex),
                        reinterpret_cast<const void*>(sizeof(Vec3)));
  glGenBuffers(1, &indices);
  // The vertex array remembers this binding, so it must be made while `vao` is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

void GpuMesh::BindInstances(unsigned buffer, std::size_t offset) const {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // Locations 0 and 1 belong to the vertices; 2 to 7 take the record's six vec4s: four for the
  // matrix, then lit and shade.
  InstanceAttributes(2, 6, sizeof(MeshInstance), offset);
}

GpuMesh::~GpuMesh() {
  glDeleteBuffers(1, &vertices);
  glDeleteBuffers(1, &indices);
  glDeleteVertexArrays(1, &vao);
}

}  // namespace rl::gl
