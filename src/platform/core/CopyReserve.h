#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/TemplateRef.h"

namespace rl {

class Scene;
class SceneObject;

/// Copies of one template built ahead, outside any scene, for something that play copies at a
/// moment that must not stall: building a copy allocates each of its objects and behaviours, and
/// an effect that goes off mid-accident should cost its frame nothing of that. A ready copy has had
/// no callback yet; taken, it enters the scene exactly as a copy made then would (creation
/// callbacks before `Instantiate` returns, its behaviours from the template's start), and it is
/// the taker's from then on: removed as any object is, never handed back. The scene holds room in
/// its lists for the ready copies, so their entry does not grow them either. A reserve must not
/// outlive the scene it was filled for (a behaviour's member is the usual home).
class CopyReserve {
 public:
  CopyReserve() = default;
  ~CopyReserve();
  CopyReserve(const CopyReserve&) = delete;
  CopyReserve& operator=(const CopyReserve&) = delete;

  /// Builds copies of `source` until `count` are ready. A reserve filled with another template
  /// (or for another scene) first lets go of its ready copies; an empty `source` leaves it empty.
  void Fill(Scene& scene, const TemplateRef& source, std::size_t count = 1);
  /// A copy of `source` entered into `scene` at the pose under `parent` (null: the top level):
  /// a ready one when the reserve was filled with that template for that scene, else one made
  /// now; null for an empty `source`.
  SceneObject* Instantiate(Scene& scene, const TemplateRef& source, const Vec3& position,
                           const Quat& rotation, SceneObject* parent = nullptr);
  /// Copies ready to enter.
  std::size_t Ready() const { return ready_.size(); }
  /// Lets go of the ready copies and the template.
  void Clear();

 private:
  void ReleaseRoom(std::size_t copies);

  Scene* scene_ = nullptr;
  TemplateRef source_;
  std::vector<std::unique_ptr<SceneObject>> ready_;
  std::size_t behavioursPerCopy_ = 0;
};

}  // namespace rl
