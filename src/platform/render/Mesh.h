#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/MeshRenderer.h"

namespace rl {

/// Triangles with a normal per vertex, counter-clockwise when seen from outside.
struct MeshData {
  struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
  };
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  /// Half the widest horizontal extent, scene units: the size of the shape's blob shadow.
  float FootprintRadius() const;
};

/// The built-in shapes, in the sizes MeshPrimitive documents. Not for MeshPrimitive::Mesh. The
/// plane is the finest one, MakePlane(8, 8).
MeshData MakePrimitive(MeshPrimitive primitive);

/// The plane: ten units square, facing up, as `cellsX` x `cellsZ` quads (each at least 1). The
/// lit shader works out its light and fog per vertex, so a plane that spans much of the view
/// needs cells for them to follow it; a small one needs none.
MeshData MakePlane(int cellsX, int cellsZ);

/// Face corners a mesh file may hold: each becomes a vertex with a 32-bit index, and a phone
/// draws far fewer.
inline constexpr std::size_t kMaxMeshCorners = 1u << 20;
/// A mesh file larger than this is refused unread: it is room for the corners above, written out.
inline constexpr std::uintmax_t kMaxMeshFileBytes = 64 * 1024 * 1024;

/// Reads a mesh file: the Wavefront OBJ subset of `v x y z`, `vn x y z` and `f` lines with
/// `v`, `v//n` or `v/t/n` corners (polygons are split into fans; other lines are ignored). Faces
/// without normals get flat ones. Throws AssetError naming the file, the line and the fault.
MeshData LoadMeshFile(const std::filesystem::path& path);

}  // namespace rl
