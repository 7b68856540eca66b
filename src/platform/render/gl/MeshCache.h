#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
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

  /// The mesh `renderer` draws at `worldScale` (its scale in the world): a plane is cut into
  /// cells no wider than kPlaneCell along each side, in powers of two up to 8, so that its
  /// per-vertex light and fog follow the view where it is large and a small one costs two
  /// triangles. Throws AssetError naming the scene, the object and the field when its mesh name
  /// is refused, and the file's own error when it cannot be read.
  GpuMesh& For(const MeshRenderer& renderer, Vec3 worldScale);
  /// Every mesh made so far, into `out`, in the order the scene is drawn: the shapes, then the
  /// mesh files, the planes (the ground) last.
  void DrawOrder(std::vector<GpuMesh*>& out);
  /// Empties every mesh's instance lists, keeping their capacity.
  void ClearInstances();

  /// The widest a plane's cell may be, scene units: a level's 40-unit ground has 8 x 8.
  static constexpr float kPlaneCell = 5.0f;
  /// The cells along a plane's side `length` scene units long.
  static int PlaneCells(float length);

 private:
  /// Every mesh made so far, in the order DrawOrder gives: the planes (the ground) last, so that
  /// pixels they would shade under the shapes fail the depth test first.
  template <class F>
  void ForEachMesh(F each) {
    for (auto& [kind, mesh] : primitives_) each(*mesh);
    for (auto& [name, mesh] : files_) each(*mesh);
    for (auto& [cells, mesh] : planes_) each(*mesh);
  }

  std::filesystem::path assetsDir_;
  std::map<MeshPrimitive, std::unique_ptr<GpuMesh>> primitives_;
  std::map<std::string, std::unique_ptr<GpuMesh>> files_;
  std::map<std::pair<int, int>, std::unique_ptr<GpuMesh>> planes_;  ///< by cells along x and z
};

}  // namespace rl::gl
