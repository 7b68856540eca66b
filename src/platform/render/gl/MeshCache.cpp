/*
 * Hands out the GPU mesh for a renderer, built on the first request and kept in one of three maps:
 * planes by cell counts, other shapes by kind, files by name. SceneFrame::Collect empties the
 * instance lists, then calls For for each live mesh renderer and fills the lists of what it
 * returns. The maps hold pointers, so a returned reference stays valid as they grow.
 */
#include "platform/render/gl/MeshCache.h"

#include <cmath>

#include "platform/core/AssetError.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"

namespace rl::gl {

MeshCache::MeshCache(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

MeshCache::~MeshCache() = default;

// Doubles from 1 until the cells are narrow enough: 12 units gives 4 cells of 3, since 2 cells of
// 6 exceed kPlaneCell. The cap wins on long sides: 100 units gives 8 cells of 12.5. A mirrored
// scale makes the length negative, hence the absolute value.
int MeshCache::PlaneCells(float length) {
  int cells = 1;
  while (cells < 8 && std::abs(length) > kPlaneCell * static_cast<float>(cells)) cells *= 2;
  return cells;
}

GpuMesh& MeshCache::For(const MeshRenderer& renderer, Vec3 worldScale) {
  if (renderer.primitive == MeshPrimitive::Plane) {
    // The plane is ten units square before its scale.
    const std::pair<int, int> cells(PlaneCells(10.0f * worldScale.x),
                                    PlaneCells(10.0f * worldScale.z));
    auto& slot = planes_[cells];
    if (!slot) slot = std::make_unique<GpuMesh>(MakePlane(cells.first, cells.second));
    return *slot;
  }
  if (renderer.primitive != MeshPrimitive::Mesh) {
    auto& slot = primitives_[renderer.primitive];
    if (!slot) slot = std::make_unique<GpuMesh>(MakePrimitive(renderer.primitive));
    return *slot;
  }
  if (auto found = files_.find(renderer.mesh); found != files_.end()) return *found->second;
  // Checked and read before anything is cached, so a bad name or file leaves no empty entry.
  if (auto problem = Resources::CheckName(renderer.mesh)) {
    std::string path = renderer.Owner().Name();
    for (const SceneObject* p = renderer.Owner().Parent(); p; p = p->Parent()) {
      path = p->Name() + "/" + path;
    }
    throw AssetError("scene " + renderer.GetScene().Name(), path, "mesh", *problem);
  }
  auto mesh = std::make_unique<GpuMesh>(LoadMeshFile(assetsDir_ / (renderer.mesh + ".obj")));
  return *files_.emplace(renderer.mesh, std::move(mesh)).first->second;
}

void MeshCache::DrawOrder(std::vector<GpuMesh*>& meshes) {
  meshes.clear();
  ForEachMesh([&](GpuMesh& mesh) { meshes.push_back(&mesh); });
}

void MeshCache::ClearInstances() {
  ForEachMesh([](GpuMesh& mesh) {
    mesh.opaque.clear();
    mesh.transparent.clear();
  });
}

}  // namespace rl::gl
