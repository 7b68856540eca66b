#include "platform/render/gl/MeshCache.h"

#include "platform/core/AssetError.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"

namespace rl::gl {

MeshCache::MeshCache(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

MeshCache::~MeshCache() = default;

GpuMesh& MeshCache::For(const MeshRenderer& renderer) {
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
  // Near to far within a shape and the ground plane last, so hidden pixels fail the depth test
  // before they are shaded.
  meshes.clear();
  for (auto& [kind, mesh] : primitives_) {
    if (kind != MeshPrimitive::Plane) meshes.push_back(mesh.get());
  }
  for (auto& [name, mesh] : files_) meshes.push_back(mesh.get());
  if (auto plane = primitives_.find(MeshPrimitive::Plane); plane != primitives_.end()) {
    meshes.push_back(plane->second.get());
  }
}

void MeshCache::ClearInstances() {
  for (auto& [kind, mesh] : primitives_) {
    mesh->opaque.clear();
    mesh->transparent.clear();
  }
  for (auto& [name, mesh] : files_) {
    mesh->opaque.clear();
    mesh->transparent.clear();
  }
}

}  // namespace rl::gl
