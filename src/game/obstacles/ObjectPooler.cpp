/*
 * Reads pool rows from level data and turns them into inactive scene objects that are handed out
 * by tag. The pool is published on creation but filled on the first frame, so callers must wait
 * for `filled`. No record of borrowed copies is kept: a copy counts as taken while it is active in
 * the hierarchy, and switching it off is what returns it. Lookups scan one list of weak references
 * in creation order, and copies made on demand join the end of it.
 */
#include "game/obstacles/ObjectPooler.h"

#include <nlohmann/json.hpp>

#include "game/people/EnemyCapsule.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace rl {

// Read refuses unknown keys, so a key added here must be added to its list too, or a written row
// could not be loaded again.
void FieldTraits<game::ObjectPoolItem>::Write(const game::ObjectPoolItem& value,
                                              nlohmann::json& out, FieldWriter& writer) {
  out = nlohmann::json::object();
  FieldTraits<TemplateRef>::Write(value.objectToPool, out["objectToPool"], writer);
  out["amountToPool"] = value.amountToPool;
  out["shouldExpand"] = value.shouldExpand;
}

void FieldTraits<game::ObjectPoolItem>::Read(const nlohmann::json& value, game::ObjectPoolItem& out,
                                             FieldReader& reader) {
  // Starting from the defaults means a reused row keeps nothing old, and an omitted key gives 0
  // copies or no expansion.
  out = game::ObjectPoolItem{};
  if (!value.is_object()) {
    reader.Fail(
        "expected a row {\"objectToPool\": ..., \"amountToPool\": ..., \"shouldExpand\": ...}");
  }
  // A misspelt optional key would otherwise go unnoticed and leave its default in force.
  for (const auto& [key, item] : value.items()) {
    if (key != "objectToPool" && key != "amountToPool" && key != "shouldExpand") {
      reader.Fail("unknown key \"" + key + "\" in a pool row");
    }
  }
  // An explicit null counts as missing. The key is tested first because operator[] on a const json
  // object requires it to exist.
  if (!value.contains("objectToPool") || value["objectToPool"].is_null()) {
    reader.Fail("objectToPool: every pool row needs a template to copy");
  }
  FieldTraits<TemplateRef>::Read(value["objectToPool"], out.objectToPool, reader);
  if (value.contains("amountToPool")) {
    const nlohmann::json& amount = value["amountToPool"];
    // 5.0 is refused as well, because the JSON library stores it as floating point.
    if (!amount.is_number_integer()) reader.Fail("amountToPool: expected a whole number");
    // The pool is made up front on the first frame, every copy with its bodies: a typo here
    // would stall the game or run it out of memory.
    const std::optional<std::int32_t> count = IntegerFrom<std::int32_t>(amount);
    // Both ends are allowed: 0 and 1000 pass, -1 and 1001 do not. A row of 0 still has a use with
    // shouldExpand, which makes its copies on demand.
    if (!count || *count < 0 || *count > game::ObjectPoolItem::kMaxAmountToPool) {
      reader.Fail("amountToPool: " + NumberText(amount) + " is outside 0 to " +
                  std::to_string(game::ObjectPoolItem::kMaxAmountToPool));
    }
    out.amountToPool = *count;
  }
  if (value.contains("shouldExpand")) {
    if (!value["shouldExpand"].is_boolean()) reader.Fail("shouldExpand: expected true or false");
    out.shouldExpand = value["shouldExpand"].get<bool>();
  }
}

void FieldTraits<game::ObjectPoolItem>::Copy(const game::ObjectPoolItem& source,
                                             game::ObjectPoolItem& target, const CopyMap&) {
  target = source;
}

}  // namespace rl

namespace rl::game {

namespace {
ObjectPooler* sharedInstance = nullptr;

// Decides which copies enter `enemies`; a template with another tag is pooled but stays out of
// that registry.
bool IsEnemyTag(std::string_view tag) {
  return tag == "EnemyOrange" || tag == "EnemyRed";
}

// Asks about the whole hierarchy, so a copy under an inactive parent is idle too.
bool IsIdle(const SceneObject& object) {
  return !object.ActiveInHierarchy();
}

/// The pool key of a row: its template's tag; a row without a template matches no tag.
const std::string* RowTag(const ObjectPoolItem& item) {
  const SceneObject* root = item.objectToPool.Root();
  return root != nullptr ? &root->Tag() : nullptr;
}
}  // namespace

RL_DEFINE_BEHAVIOUR(ObjectPooler)

void ObjectPooler::Describe(FieldList<ObjectPooler>& f) {
  f.Field("itemsToPool", &ObjectPooler::itemsToPool);
}

ObjectPooler* ObjectPooler::SharedInstance() {
  return sharedInstance;
}

void ObjectPooler::OnCreate() {
  sharedInstance = this;
}

void ObjectPooler::OnDestroy() {
  // If the next level's pooler was created before this one goes, the pointer already names the new
  // pool and must be left alone.
  if (sharedInstance == this) sharedInstance = nullptr;
  // The copies sit at the scene root, outside the pool's own object: a pool that goes with its
  // level takes them along, or every level loaded would leave its copies behind for good.
  for (const Ref<SceneObject>& ref : pooledObjects) {
    SceneObject* copy = ref.Get();
    // Copies still in play are destroyed along with the idle ones.
    if (copy != nullptr && !copy->IsDestroyPending()) GetScene().Destroy(*copy);
  }
}

// The row must have a template, as Root() is dereferenced unchecked; both callers rule out null
// first.
SceneObject& ObjectPooler::MakeCopy(const ObjectPoolItem& item) {
  SceneObject& copy = GetScene().Instantiate(*item.objectToPool.Root());
  copy.SetActive(false);
  pooledObjects.emplace_back(&copy);
  return copy;
}

void ObjectPooler::OnFirstFrame() {
  enemies.clear();
  pooledObjects.clear();
  for (const ObjectPoolItem& item : itemsToPool) {
    if (item.objectToPool.Root() == nullptr) continue;
    for (std::int32_t i = 0; i < item.amountToPool; ++i) {
      SceneObject& copy = MakeCopy(item);
      if (!IsEnemyTag(copy.Tag())) continue;
      // Copies of one row share a template, so a missing EnemyCapsule is logged for the first copy
      // only: a row of 20 gives one message.
      if (EnemyCapsule* enemy = copy.GetComponent<EnemyCapsule>()) {
        enemies.emplace_back(&copy, enemy);
      } else if (i == 0) {
        // A copy the registry cannot push or count: leave it out rather than hand out nothing.
        GetEngine().GetLog().Write(Owner().Name() + ": ObjectPooler: template \"" +
                                   item.objectToPool.name + "\" is tagged \"" + copy.Tag() +
                                   "\" but has no EnemyCapsule; its copies are not enemies");
      }
    }
  }
  // Raised even when no row produced a copy, so that a waiting spawn point gets its answer instead
  // of waiting on.
  filled = true;
}

// Nothing reserves the result: until the caller activates it, a second call with the same tag
// returns the same copy.
SceneObject* ObjectPooler::GetPooledObject(std::string_view tag) {
  for (const Ref<SceneObject>& ref : pooledObjects) {
    SceneObject* object = ref.Get();
    if (object != nullptr && !object->IsDestroyPending() && IsIdle(*object) &&
        object->CompareTag(tag)) {
      return object;
    }
  }
  // Reached only when no listed copy is free. The first row with this tag that may expand supplies
  // the new one; amountToPool does not limit this, and an enemy made here is not added to
  // `enemies`.
  for (const ObjectPoolItem& item : itemsToPool) {
    const std::string* rowTag = RowTag(item);
    if (rowTag != nullptr && *rowTag == tag && item.shouldExpand) return &MakeCopy(item);
  }
  return nullptr;
}

// Switches off every active match, not just the first, which makes them available again.
void ObjectPooler::MakeObjectInactive(std::string_view tag) {
  for (const Ref<SceneObject>& ref : pooledObjects) {
    SceneObject* object = ref.Get();
    if (object != nullptr && object->ActiveInHierarchy() && object->CompareTag(tag)) {
      object->SetActive(false);
    }
  }
}

void ObjectPooler::MakeObjectsInactive(const std::set<std::string, std::less<>>& tags) {
  for (const std::string& tag : tags) MakeObjectInactive(tag);
}

bool ObjectPooler::IsActiveObjectAvailable(std::string_view tag) const {
  for (const Ref<SceneObject>& ref : pooledObjects) {
    const SceneObject* object = ref.Get();
    if (object != nullptr && object->ActiveInHierarchy() && object->CompareTag(tag)) return true;
  }
  return false;
}

// Stops at the first tag with a copy in play; an empty set gives false.
bool ObjectPooler::IsActiveObjectsAvailable(const std::set<std::string, std::less<>>& tags) const {
  for (const std::string& tag : tags) {
    if (IsActiveObjectAvailable(tag)) return true;
  }
  return false;
}

}  // namespace rl::game
