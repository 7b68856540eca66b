/*
 * Destroys templates where SceneObject is complete, as unique_ptr needs, and finds a reference's
 * first root.
 */
#include "platform/core/TemplateRef.h"

#include "platform/core/SceneObject.h"

namespace rl {

Template::~Template() = default;

const SceneObject* TemplateRef::Root() const {
  return asset && !asset->roots.empty() ? asset->roots.front().get() : nullptr;
}

}  // namespace rl
