#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/TemplateRef.h"

namespace rl::game {

class EnemyCapsule;

/// One configuration row of the pool: what to copy (its tag is the key), how many copies to make
/// up front, and whether more may be made on demand.
struct ObjectPoolItem {
  /// Copies a row may ask for up front; level data asking for more is refused.
  static constexpr std::int32_t kMaxAmountToPool = 1000;
  TemplateRef objectToPool;
  std::int32_t amountToPool = 0;
  bool shouldExpand = false;
};

/// Makes inactive copies of each configured template on its first frame, so that play takes them
/// by tag instead of creating objects. The enemy capsules among them form the enemy registry.
class ObjectPooler : public Behaviour {
  RL_BEHAVIOUR(ObjectPooler, Behaviour)
 public:
  static void Describe(FieldList<ObjectPooler>& f);

  /// The pool of the current scene: the last pooler created; cleared when that one is destroyed.
  static ObjectPooler* SharedInstance();

  std::vector<ObjectPoolItem> itemsToPool;
  /// Every copy, in creation order; filled on the first frame and grown by expansion.
  std::vector<Ref<SceneObject>> pooledObjects;
  /// Copies tagged "EnemyOrange" or "EnemyRed" made on the first frame, with their enemy
  /// behaviour, in creation order. Entries are never removed.
  std::vector<std::pair<Ref<SceneObject>, Ref<EnemyCapsule>>> enemies;
  /// Whether the first frame has filled the pool (and so built the registry).
  bool filled = false;

  /// An idle copy with the tag (still inactive: the caller activates it), a new one when a row
  /// for the tag may expand, or null.
  SceneObject* GetPooledObject(std::string_view tag);
  void MakeObjectInactive(std::string_view tag);
  void MakeObjectsInactive(const std::set<std::string, std::less<>>& tags);
  bool IsActiveObjectAvailable(std::string_view tag) const;
  bool IsActiveObjectsAvailable(const std::set<std::string, std::less<>>& tags) const;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  SceneObject& MakeCopy(const ObjectPoolItem& item);
};

}  // namespace rl::game

namespace rl {
template <>
struct FieldTraits<game::ObjectPoolItem> {
  static void Read(const nlohmann::json& value, game::ObjectPoolItem& out, FieldReader& reader);
  static void Copy(const game::ObjectPoolItem& source, game::ObjectPoolItem& target,
                   const CopyMap& map);
  static void Write(const game::ObjectPoolItem& value, nlohmann::json& out, FieldWriter& writer);
};
}  // namespace rl
