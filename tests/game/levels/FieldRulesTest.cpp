/*
 * Checks the descriptions that registered types give of their fields against a table of expected
 * kinds, units, limits and references. It fills a registry as the game does, looks up each row's
 * type and then its field, and compares the description member by member. No scene or level is
 * loaded, so this covers what is declared about a field and not how a loader applies it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/RegisterGame.h"
#include "platform/core/BehaviourRegistry.h"

namespace rl::test {
namespace {

// The rules a level must keep live beside the fields, where the checker and the editor read them.
TEST(FieldRules, TheGamesTypesDescribeUnitsRangesAndWhatMustBeSet) {
  // One field and what its description must say. An empty optional means that no such limit may be
  // declared, so a limit added to a field fails here too.
  struct Expected {
    const char* type;
    const char* field;
    const char* kind;
    const char* unit;
    std::optional<double> min;  // refused by the loader below
    std::optional<double> max;
    // A limit kept apart from `min`: a row may have one without the other, as `speed` has a
    // playable minimum of 0 and no `min`.
    std::optional<double> playableMin;
    bool required;
    const char* refersTo;
  };
  const Expected expected[] = {
      {"CurvePathController", "speed", "number", "scene units per second", {}, {}, 0, false, ""},
      {"CurvePathController", "vertexCount", "int", "", 1, 1024, {}, false, ""},
      {"CurvePathController", "point2", "reference", "", {}, {}, {}, true, "SceneObject"},
      {"CurvePathController", "lineRenderer", "reference", "", {}, {}, {}, false, "LineRenderer"},
      {"AllyManager", "frameInterval", "int", "frames", {}, {}, 1, false, ""},
      {"PlayerController", "pathDuration", "number", "seconds", {}, {}, 0, false, ""},
      // A base class's rules hold for every type derived from it.
      {"AccidentStaticBomb", "moveFrom", "reference", "", {}, {}, {}, true, "SceneObject"},
      {"AccidentTwoObjects", "moveFrom2", "reference", "", {}, {}, {}, true, "SceneObject"},
      {"AccidentMovingObject", "effect", "template", "", {}, {}, {}, false, ""},
      {"NewAccidentObject", "rotation1", "vector", "degrees", {}, {}, {}, false, ""},
      {"SphereCollider", "radius", "number", "scene units", 0, {}, {}, false, ""},
      {"ParticleSystem", "burstCount", "int", "", 0, 10000, {}, false, ""},
      {"VirtualCamera", "fieldOfView", "number", "degrees", {}, {}, {}, false, ""},
  };
  BehaviourRegistry registry;
  game::RegisterGameBehaviours(registry);
  for (const Expected& e : expected) {
    // Names the row in a failure, for example "AllyManager.frameInterval", as the checks are
    // shared by the whole table.
    SCOPED_TRACE(std::string(e.type) + "." + e.field);
    const TypeInfo* type = registry.Find(e.type);
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->FindField(e.field);
    ASSERT_NE(field, nullptr);
    const FieldDescription& d = field->description;
    EXPECT_EQ(FieldKindName(d.kind), e.kind);
    EXPECT_EQ(FieldUnitName(d.unit), e.unit);
    // The minimum keeps its number in a member, so it is taken out first and an absent one stays
    // empty. Only the number is compared here, not whether the limit itself is allowed.
    EXPECT_EQ(d.min ? std::optional(d.min->value) : std::nullopt, e.min);
    EXPECT_EQ(d.max, e.max);
    EXPECT_EQ(d.playableMin ? std::optional(d.playableMin->value) : std::nullopt, e.playableMin);
    EXPECT_EQ(d.required, e.required);
    EXPECT_EQ(d.refersTo, e.refersTo);
  }
}

}  // namespace
}  // namespace rl::test
