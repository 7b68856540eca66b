#include "platform/render/gl/MeshCache.h"

#include "platform/core/AssetError.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"
#include "platform/render/gl/GlApi.h"

namespace rl::gl {

MeshCache::MeshCache(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {
  glGenBuffers(1, &instanceBuffer_);
}

MeshCache::~MeshCache() {
  primitives_.clear();
  files_.clear();
  glDeleteBuffers(1, &instanceBuffer_);
}

GpuMesh& MeshCache::For(const MeshRenderer& renderer) {
  if (renderer.primitive != MeshPrimitive::Mesh) {
    auto& slot = primitives_[renderer.primitive];
    if (!slot) slot = std::make_unique<GpuMesh>(MakePrimitive(renderer.primitive), instanceBuffer_);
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
  auto mesh = std::make_unique<GpuMesh>(LoadMeshFile(assetsDir_ / (renderer.mesh + ".obj")),
                                        instanceBuffer_);
  return *files_.emplace(renderer.mesh, std::move(mesh)).first->second;
}

std::vector<GpuMesh*> MeshCache::DrawOrder() {
  // Near to far within a shape and the ground plane last, so hidden pixels fail the depth test
  // before they are shaded.
  std::vector<GpuMesh*> meshes;
  for (auto& [kind, mesh] : primitives_) {
    if (kind != MeshPrimitive::Plane) meshes.push_back(mesh.get());
  }
  for (auto& [name, mesh] : files_) meshes.push_back(mesh.get());
  if (auto plane = primitives_.find(MeshPrimitive::Plane); plane != primitives_.end()) {
    meshes.push_back(plane->second.get());
  }
  return meshes;
}

}  // namespace rl::gl
