#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rl {

class SceneObject;

/// Stored, not yet copied object hierarchies, loaded from one asset file: a prefab or a level has
/// one top-level object, a scene may have several.
struct Template {
  std::string name;
  std::vector<std::unique_ptr<SceneObject>> roots;
  ~Template();
  const SceneObject& Root() const { return *roots.front(); }
};

/// A field that names another template (an effect, a prefab); holding it keeps that template
/// loaded.
struct TemplateRef {
  std::string name;
  std::shared_ptr<const Template> asset;

  explicit operator bool() const { return asset != nullptr; }
  const SceneObject* Root() const;
};

}  // namespace rl
