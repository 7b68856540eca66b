#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/render/Material.h"

namespace rl {

/// The built-in shapes, each centred on its object's origin in its own units: a box and a rounded
/// box 1 unit on a side, a sphere 1 unit across, a capsule and a cylinder 2 units tall (along y)
/// and 1 across, a plane 10 by 10 units in x-z facing +y. `Mesh` reads a mesh file instead.
enum class MeshPrimitive { Box, Sphere, Capsule, Cylinder, Plane, RoundedBox, Mesh };

template <>
struct EnumNames<MeshPrimitive> {
  static constexpr std::pair<const char*, MeshPrimitive> entries[] = {
      {"Box", MeshPrimitive::Box},         {"Sphere", MeshPrimitive::Sphere},
      {"Capsule", MeshPrimitive::Capsule}, {"Cylinder", MeshPrimitive::Cylinder},
      {"Plane", MeshPrimitive::Plane},     {"RoundedBox", MeshPrimitive::RoundedBox},
      {"Mesh", MeshPrimitive::Mesh}};
};

/// Draws a shape at its object's transform, lit, in the colours of its own material instance:
/// changing a colour here changes this object only.
class MeshRenderer : public Behaviour {
  RL_BEHAVIOUR(MeshRenderer, Behaviour)
 public:
  static void Describe(FieldList<MeshRenderer>& f);

  MeshPrimitive primitive = MeshPrimitive::Box;
  /// With primitive Mesh: the mesh file's asset name, "meshes/Hero" for assets/meshes/Hero.obj.
  std::string mesh;
  Material material;
  /// Puts a soft round shadow on the ground beneath the object.
  bool castShadows = true;

  Material& GetMaterial() { return material; }
  const Material& GetMaterial() const { return material; }
  void SetColor(std::string_view name, const Color& color) { material.SetColor(name, color); }
  Color GetColor(std::string_view name) const { return material.GetColor(name); }
  Color GetMainColor() const { return material.MainColor(); }
  void SetMainColor(const Color& color) { material.SetMainColor(color); }
};

/// The renderer of an animated body. Bones are child objects moved by the animation facility,
/// so it draws like any mesh renderer; the type lets game code find a character's body.
class SkinnedMeshRenderer final : public MeshRenderer {
  RL_BEHAVIOUR(SkinnedMeshRenderer, MeshRenderer)
 public:
  static void Describe(FieldList<SkinnedMeshRenderer>&) {}
};

}  // namespace rl
