// Feeds arbitrary bytes to the mesh-file reader. A mesh is read or refused with an AssetError;
// whatever is read must index only vertices it has.

#include <cstdint>
#include <cstdlib>

#include "FuzzScratch.h"
#include "platform/core/AssetError.h"
#include "platform/render/Mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = rl::fuzz::ScratchDir("mesh") / "fuzz.obj";
  rl::fuzz::WriteBytes(file, data, size);
  try {
    const rl::MeshData mesh = rl::LoadMeshFile(file);
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) std::abort();
    for (std::uint32_t index : mesh.indices) {
      if (index >= mesh.vertices.size()) std::abort();
    }
  } catch (const rl::AssetError&) {
  }
  return 0;
}
