/*
 * Clones a template ahead of time and hands the copies out one by one, so that the cloning is done
 * in Fill. A reserve serves one pair of template and scene at a time. Between calls, the room held
 * in the scene matches the copies in ready_, so each change to that list goes with a HoldRoom
 * call.
 */
#include "platform/core/CopyReserve.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace rl {

namespace {
std::size_t CountBehaviours(const SceneObject& object) {
  std::size_t count = object.Behaviours().size();
  for (const auto& child : object.Children()) count += CountBehaviours(*child);
  return count;
}
}  // namespace

CopyReserve::~CopyReserve() {
  Clear();
}

void CopyReserve::Clear() {
  // Comes first, while the copy count and the scene are still known.
  ReleaseRoom(ready_.size());
  ready_.clear();
  source_ = TemplateRef{};
  scene_ = nullptr;
}

void CopyReserve::ReleaseRoom(std::size_t copies) {
  if (scene_ == nullptr || copies == 0) return;
  scene_->HoldRoom(-static_cast<std::ptrdiff_t>(copies),
                   -static_cast<std::ptrdiff_t>(copies * behavioursPerCopy_));
}

void CopyReserve::Fill(Scene& scene, const TemplateRef& source, std::size_t count) {
  // Another template or scene makes the stored copies unusable, so they are dropped and their room
  // is given back.
  if (source.asset != source_.asset || &scene != scene_) {
    Clear();
    source_ = source;
    scene_ = &scene;
  }
  const SceneObject* root = source_.Root();
  if (root == nullptr) return;
  ready_.reserve(count);
  std::size_t made = 0;
  // Tops up only: with 3 ready and a count of 5 it makes 2, and a smaller count removes nothing.
  while (ready_.size() < count) {
    CopyMap map;
    ready_.push_back(CloneHierarchy(*root, map));
    behavioursPerCopy_ = CountBehaviours(*ready_.back());
    ++made;
  }
  if (made > 0) {
    scene.HoldRoom(static_cast<std::ptrdiff_t>(made),
                   static_cast<std::ptrdiff_t>(made * behavioursPerCopy_));
  }
}

SceneObject* CopyReserve::Instantiate(Scene& scene, const TemplateRef& source, const Vec3& position,
                                      const Quat& rotation, SceneObject* parent) {
  const SceneObject* root = source.Root();
  if (root == nullptr) return nullptr;
  // An empty or mismatched reserve falls back to cloning on the spot and keeps its stored copies.
  if (ready_.empty() || source.asset != source_.asset || &scene != scene_) {
    return &scene.Instantiate(*root, position, rotation, parent);
  }
  std::unique_ptr<SceneObject> copy = std::move(ready_.back());
  ready_.pop_back();
  // The room is handed over before the copy takes it, so holding it never grows a list.
  ReleaseRoom(1);
  return &scene.Add(std::move(copy), position, rotation, parent);
}

}  // namespace rl
