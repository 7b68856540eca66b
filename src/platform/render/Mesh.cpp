/*
 * Builds triangle lists with a normal per vertex, either from formulas for the built-in shapes or
 * from the text of a mesh file. MakePrimitive picks a shape and how finely it is cut; the box and
 * the plane are put together from AddQuad, while the other builders index their own grids and
 * fans. The order of a triangle's indices decides which way it faces, so reversing a loop or
 * swapping corners turns a surface inside out. LoadMeshFile keeps the file's corner order and
 * throws at the first fault it finds, so a caller never gets half a mesh.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "platform/core/AssetError.h"
#include "platform/core/RegularFile.h"

namespace rl {

namespace {

constexpr float kPi = 3.14159265f;

// The corners must run counter-clockwise seen from the side `normal` points to. Each quad gets
// four vertices of its own, which keeps the edges between faces hard: the second quad starts at
// base 4 and adds the triangles 4, 5, 6 and 4, 6, 7.
void AddQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (const Vec3& p : {a, b, c, d}) m.vertices.push_back({p, normal});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

MeshData Box() {
  MeshData m;
  const float h = 0.5f;
  AddQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
  AddQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
  AddQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
  AddQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
  AddQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
  AddQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
  return m;
}

/// A sphere of `radius` cut at the equator, the upper half raised and the lower half lowered by
/// `halfGap`: a sphere for 0, a capsule otherwise.
MeshData Rounded(float radius, float halfGap, int segments, int rings) {
  MeshData m;
  // An even ring count puts a ring on the equator, where the two halves part.
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    const float theta = v * kPi;  // from the top
    const float y = std::cos(theta);
    const float ring = std::sin(theta);
    const float offset = (r < rings / 2) ? halfGap : (r > rings / 2 ? -halfGap : 0.0f);
    // The last column repeats the first at a full turn, so the index loop needs no wrap-around: 12
    // segments make 13 vertices a ring.
    for (int s = 0; s <= segments; ++s) {
      const float phi = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi;
      const Vec3 n(ring * std::cos(phi), y, ring * std::sin(phi));
      m.vertices.push_back({n * radius + Vec3(0.0f, offset, 0.0f), n});
    }
  }
  if (halfGap > 0.0f) {
    // The equator ring twice, once for each half, joined by the straight side.
    const int equator = rings / 2;
    std::vector<MeshData::Vertex> lower;
    for (int s = 0; s <= segments; ++s) {
      MeshData::Vertex v = m.vertices[static_cast<std::size_t>(equator * (segments + 1) + s)];
      v.position.y = -halfGap;
      lower.push_back(v);
    }
    for (int s = 0; s <= segments; ++s) {
      m.vertices[static_cast<std::size_t>(equator * (segments + 1) + s)].position.y = halfGap;
    }
    // Rebuild with the extra ring inserted after the equator.
    std::vector<MeshData::Vertex> all;
    for (int r = 0; r <= rings; ++r) {
      for (int s = 0; s <= segments; ++s)
        all.push_back(m.vertices[static_cast<std::size_t>(r * (segments + 1) + s)]);
      if (r == equator) all.insert(all.end(), lower.begin(), lower.end());
    }
    m.vertices = std::move(all);
    // The extra ring adds one band, the straight side. The capsule's 8 bands become 9, over 10
    // rings of 11 vertices, and the index loop below relies on this new count.
    ++rings;
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t a =
          static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
      const std::uint32_t b = a + stride;
      // `a` lies on the upper ring and `b` straight below it. At the poles a whole ring shrinks to
      // a point, so one of each cell's two triangles has practically no area there.
      for (std::uint32_t i : {a, a + 1, b, b, a + 1, b + 1}) m.indices.push_back(i);
    }
  }
  return m;
}

MeshData Cylinder(int segments) {
  MeshData m;
  const float r = 0.5f;
  const float h = 1.0f;
  for (int s = 0; s <= segments; ++s) {
    const float phi = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi;
    const Vec3 n(std::cos(phi), 0.0f, std::sin(phi));
    m.vertices.push_back({n * r + Vec3(0, h, 0), n});
    // Top and bottom vertices alternate, so column s has its top at 2s and its bottom at 2s + 1;
    // the side's indices step by two for that reason.
    m.vertices.push_back({n * r - Vec3(0, h, 0), n});
  }
  for (int s = 0; s < segments; ++s) {
    const auto a = static_cast<std::uint32_t>(2 * s);
    for (std::uint32_t i : {a, a + 2, a + 1, a + 1, a + 2, a + 3}) m.indices.push_back(i);
  }
  // The caps repeat the rim with normals along y, since sharing the side's vertices would shade
  // the edge as if it were round. With 18 segments the side takes 38 vertices, so the top cap's
  // centre is 38 and its rim starts at 39.
  for (float side : {1.0f, -1.0f}) {
    const auto centre = static_cast<std::uint32_t>(m.vertices.size());
    const Vec3 n(0.0f, side, 0.0f);
    m.vertices.push_back({Vec3(0, h * side, 0), n});
    for (int s = 0; s <= segments; ++s) {
      const float phi = static_cast<float>(s) / static_cast<float>(segments) * 2.0f * kPi;
      m.vertices.push_back({Vec3(std::cos(phi) * r, h * side, std::sin(phi) * r), n});
    }
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(s);
      // Growing angles run from +x towards +z, which is clockwise seen from above, so the top fan
      // takes its rim backwards and the bottom one forwards.
      if (side > 0)
        for (std::uint32_t i : {centre, a + 1, a}) m.indices.push_back(i);
      else
        for (std::uint32_t i : {centre, a, a + 1}) m.indices.push_back(i);
    }
  }
  return m;
}

/// A unit cube with corners rounded to `radius`: each face a grid whose points are pulled onto a
/// sphere of that radius around the nearest point of the inner box.
MeshData RoundedBox(float radius, int steps) {
  MeshData m;
  const float inner = 0.5f - radius;
  // `u` cross `v` must point out of the box, or the face's triangles turn inwards.
  const auto face = [&](Vec3 origin, Vec3 u, Vec3 v) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (int j = 0; j <= steps; ++j) {
      for (int i = 0; i <= steps; ++i) {
        const Vec3 p = origin + u * (static_cast<float>(i) / static_cast<float>(steps)) +
                       v * (static_cast<float>(j) / static_cast<float>(steps));
        // A point on the cube's surface lies at least `radius` outside the inner box, so with a
        // positive radius the difference is never zero and can be normalised. For radius 0.15,
        // (0.5, 0.25, 0) has its core at (0.35, 0.25, 0) and stays put, while the corner (0.5,
        // 0.5, 0.5) is pulled in to about 0.437 on each axis.
        const Vec3 core = glm::clamp(p, Vec3(-inner), Vec3(inner));
        const Vec3 n = glm::normalize(p - core);
        m.vertices.push_back({core + n * radius, n});
      }
    }
    const auto stride = static_cast<std::uint32_t>(steps + 1);
    for (int j = 0; j < steps; ++j) {
      for (int i = 0; i < steps; ++i) {
        const std::uint32_t a =
            base + static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i);
        for (std::uint32_t k : {a, a + 1, a + stride + 1, a, a + stride + 1, a + stride})
          m.indices.push_back(k);
      }
    }
  };
  face({0.5f, -0.5f, 0.5f}, {0, 0, -1}, {0, 1, 0});
  face({-0.5f, -0.5f, -0.5f}, {0, 0, 1}, {0, 1, 0});
  face({-0.5f, 0.5f, 0.5f}, {1, 0, 0}, {0, 0, -1});
  face({-0.5f, -0.5f, -0.5f}, {1, 0, 0}, {0, 0, 1});
  face({-0.5f, -0.5f, 0.5f}, {1, 0, 0}, {0, 1, 0});
  face({0.5f, -0.5f, -0.5f}, {-1, 0, 0}, {0, 1, 0});
  return m;
}

}  // namespace

// Measured from the y axis, not from the middle of the mesh, so a shape modelled off-centre gets a
// larger radius. The unit box gives its corner distance, about 0.71; an empty mesh gives 0.
float MeshData::FootprintRadius() const {
  float r = 0.0f;
  for (const Vertex& v : vertices) r = std::max(r, glm::length(Vec2(v.position.x, v.position.z)));
  return r;
}

MeshData MakePrimitive(MeshPrimitive primitive) {
  switch (primitive) {
    case MeshPrimitive::Box:
      return Box();
    // The people are built of these, a few hundred a level, and a person spans a few dozen
    // pixels on a phone: finer cuts would cost most of a level's triangles and show nothing.
    case MeshPrimitive::Sphere:
      return Rounded(0.5f, 0.0f, 12, 8);
    case MeshPrimitive::Capsule:
      return Rounded(0.5f, 0.5f, 10, 8);
    case MeshPrimitive::Cylinder:
      return Cylinder(18);
    case MeshPrimitive::Plane:
      return MakePlane(8, 8);
    case MeshPrimitive::RoundedBox:
      return RoundedBox(0.15f, 4);
    case MeshPrimitive::Mesh:
      break;
  }
  // Mesh has no built-in shape, so it ends up as the unit box.
  return Box();
}

MeshData MakePlane(int cellsX, int cellsZ) {
  MeshData m;
  const float h = 5.0f;
  cellsX = std::max(cellsX, 1);
  cellsZ = std::max(cellsZ, 1);
  const float stepX = 2.0f * h / static_cast<float>(cellsX);
  const float stepZ = 2.0f * h / static_cast<float>(cellsZ);
  for (int j = 0; j < cellsZ; ++j) {
    for (int i = 0; i < cellsX; ++i) {
      const float x0 = -h + stepX * static_cast<float>(i), x1 = x0 + stepX;
      // Rows run from +z towards -z, so that the corners below come out counter-clockwise seen
      // from above. Cells share no vertices: 8 by 8 cells make 256 vertices and 384 indices.
      const float z1 = h - stepZ * static_cast<float>(j), z0 = z1 - stepZ;
      AddQuad(m, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {x0, 0, z0}, {0, 1, 0});
    }
  }
  return m;
}

// Works in a single pass, so a face can refer only to positions and normals on lines above it.
// Every face corner becomes a new vertex, even when several faces name the same position.
MeshData LoadMeshFile(const std::filesystem::path& path) {
  const std::string file = path.string();
  std::istringstream in(ReadWholeFile(path, file, kMaxMeshFileBytes, "cannot open the mesh file"));
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  MeshData m;
  std::string line;
  int lineNumber = 0;
  // Throws, so the code after a call to it can rely on the check having passed.
  const auto fail = [&](const std::string& what) {
    throw AssetError(file, "", "line " + std::to_string(lineNumber), what);
  };
  const auto readVec3 = [&](std::istringstream& s) {
    Vec3 v;
    if (!(s >> v.x >> v.y >> v.z)) fail("expected three numbers");
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      fail("numbers must be finite");
    }
    return v;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    std::istringstream s(line);
    std::string kind;
    if (!(s >> kind) || kind[0] == '#') continue;
    if ((kind == "v" || kind == "vn") &&
        std::max(positions.size(), normals.size()) >= kMaxMeshCorners) {
      fail("the mesh has more than " + std::to_string(kMaxMeshCorners) + " positions or normals");
    }
    if (kind == "v") {
      positions.push_back(readVec3(s));
    } else if (kind == "vn") {
      const Vec3 n = readVec3(s);
      // A normal of almost no length has no usable direction, and normalising it would divide by
      // nearly zero, so it becomes straight up.
      normals.push_back(glm::length(n) > 1e-6f ? glm::normalize(n) : Vec3(0, 1, 0));
    } else if (kind == "f") {
      std::vector<MeshData::Vertex> corners;
      std::vector<bool> hasNormal;
      std::string corner;
      while (s >> corner) {
        const auto index = [&](const std::string& text, std::size_t count) -> int {
          std::size_t used = 0;
          long value = 0;
          try {
            value = std::stol(text, &used);
          } catch (const std::exception&) {
            fail("bad corner \"" + corner + "\"");
          }
          // stol stops at the first character it cannot use, so without this comparison "3x" would
          // pass as 3.
          if (used != text.size()) fail("bad corner \"" + corner + "\"");
          // Negative indices count back from the latest entry, as the format allows.
          const long resolved = value < 0 ? static_cast<long>(count) + value : value - 1;
          // Entries count from 1, which makes 0 invalid. With 8 positions, "8" and "-1" both
          // resolve to 7, while "9" resolves to 8 and is refused.
          if (value == 0 || resolved < 0 || resolved >= static_cast<long>(count)) {
            fail("corner \"" + corner + "\" refers to an entry that does not exist");
          }
          return static_cast<int>(resolved);
        };
        // "5" has no slash and is read whole as the position; "5//2" and "5/3/2" both take normal
        // 2 from after the second slash. The middle part is never read, and "5/3" counts as having
        // no normal.
        const std::size_t slash1 = corner.find('/');
        MeshData::Vertex v;
        v.position =
            positions[static_cast<std::size_t>(index(corner.substr(0, slash1), positions.size()))];
        bool withNormal = false;
        if (slash1 != std::string::npos) {
          const std::size_t slash2 = corner.find('/', slash1 + 1);
          if (slash2 != std::string::npos && slash2 + 1 < corner.size()) {
            v.normal =
                normals[static_cast<std::size_t>(index(corner.substr(slash2 + 1), normals.size()))];
            withNormal = true;
          }
        }
        corners.push_back(v);
        hasNormal.push_back(withNormal);
      }
      if (corners.size() < 3) fail("a face needs at least three corners");
      // Checked before anything is appended, so the vertex list never grows past the limit.
      if (m.vertices.size() + corners.size() > kMaxMeshCorners) {
        fail("the mesh has more than " + std::to_string(kMaxMeshCorners) + " face corners");
      }
      // Comes from the first three corners alone, so a polygon that is not flat is shaded by the
      // slope of its first triangle.
      const Vec3 flat = Unit(glm::cross(corners[1].position - corners[0].position,
                                        corners[2].position - corners[0].position));
      const auto base = static_cast<std::uint32_t>(m.vertices.size());
      for (std::size_t i = 0; i < corners.size(); ++i) {
        // Decided corner by corner, so one face may mix normals from the file with the flat one.
        if (!hasNormal[i]) corners[i].normal = flat;
        m.vertices.push_back(corners[i]);
      }
      // Each triangle starts at corner 0: five corners give 0, 1, 2, then 0, 2, 3, then 0, 3, 4.
      // Such a fan suits convex polygons; on others its triangles may spill over the outline.
      for (std::uint32_t i = 1; i + 1 < corners.size(); ++i) {
        for (std::uint32_t k : {0u, i, i + 1}) m.indices.push_back(base + k);
      }
    }
  }
  // Each accepted face adds at least one triangle, so an empty index list means there was no face
  // line.
  if (m.indices.empty()) throw AssetError(file, "", "", "the mesh file has no faces");
  return m;
}

}  // namespace rl
