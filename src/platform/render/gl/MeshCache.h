#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/GpuMesh.h"

namespace rl::gl {

/// The GPU copies of the built-in shapes and of the mesh files under the assets folder, made on
/// first use and kept for the renderer's life.
class MeshCache {
 public:
  explicit MeshCache(std::filesystem::path assetsDir);
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  /// The mesh `renderer` draws; throws AssetError naming the scene, the object and the field when
  /// its mesh name is refused, and the file's own error when it cannot be read.
  GpuMesh& For(const MeshRenderer& renderer);
  /// Every mesh made so far, into `out`, in the order the scene is drawn: the shapes, then the
  /// mesh files, the ground plane last.
  void DrawOrder(std::vector<GpuMesh*>& out);
  /// Empties every mesh's instance lists, keeping their capacity.
  void ClearInstances();

 private:
  std::filesystem::path assetsDir_;
  std::map<MeshPrimitive, std::unique_ptr<GpuMesh>> primitives_;
  std::map<std::string, std::unique_ptr<GpuMesh>> files_;
};

}  // namespace rl::gl
