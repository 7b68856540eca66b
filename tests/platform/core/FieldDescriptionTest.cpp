/*
 * Reads the descriptions that AllFields and RuledFields build in their Describe functions, without
 * loading an asset. The first test compares each field's kind and details with a table; the second
 * runs the attached rules against live behaviours.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Probe.h"
#include "platform/core/TypeInfo.h"

namespace rl::test {
namespace {

// What the field list says of each kind of stored value, as the editor and the checker read it.
TEST(FieldDescription, SaysWhatEachKindOfFieldHolds) {
  // What one field should report. Components counts a vector's numbers, choices lists an enum's
  // names, refersTo names a reference's target type and element gives the kind a list holds.
  // Details that do not apply to a kind stay zero or empty.
  struct Expected {
    const char* field;
    const char* kind;
    int components;
    std::vector<std::string> choices;
    const char* refersTo;
    const char* element;
  };
  const Expected expected[] = {
      {"count", "int", 0, {}, "", ""},
      {"flag", "bool", 0, {}, "", ""},
      {"text", "string", 0, {}, "", ""},
      {"offset", "vector", 3, {}, "", ""},
      {"turn", "rotation", 0, {}, "", ""},
      {"tint", "colour", 0, {}, "", ""},
      {"mode", "enum", 0, {"Calm", "Busy"}, "", ""},
      {"points", "list", 0, {}, "", "vector"},
      {"probe", "reference", 0, {}, "Probe", ""},
      {"effect", "template", 0, {}, "", ""},
  };
  const TypeInfo& type = AllFields::StaticType();
  // Equal counts, together with finding every expected name below, mean that a field added to
  // AllFields without a row here fails the test.
  ASSERT_EQ(type.Fields().size(), std::size(expected));
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.field);
    const FieldInfo* field = type.FindField(e.field);
    ASSERT_NE(field, nullptr);
    const FieldDescription& d = field->description;
    EXPECT_EQ(FieldKindName(d.kind), e.kind);
    EXPECT_EQ(d.components, e.components);
    EXPECT_EQ(d.choices, e.choices);
    EXPECT_EQ(d.refersTo, e.refersTo);
    // A field that is not a list has no element, which stands as empty text in the table.
    EXPECT_EQ(d.element ? FieldKindName(d.element->kind) : "", e.element);
    if (d.element) {
      // The one list is of Vec2, so its elements have two components.
      EXPECT_EQ(d.element->components, 2);
    }
  }
  EXPECT_EQ(FieldUnitName(type.FindField("offset")->description.unit), "scene units");
  EXPECT_EQ(FieldUnitName(type.FindField("turn")->description.unit), "degrees");
}

// A playable rule is tested on the behaviour's own value; NaN keeps no lower bound.
TEST(FieldDescription, PlayableRulesJudgeTheBehavioursValue) {
  struct Case {
    int count;
    float speed;
    bool probeSet;
    const char* countProblem;
    const char* speedProblem;
    const char* probeProblem;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Empty text means the rule is kept. Zero passes neither rule: it is below 1, and "above 0"
  // excludes 0 itself. NaN compares false with everything, so the speed rule has to ask whether
  // the value is above the bound; asking whether it is at or below would let NaN through.
  const Case cases[] = {
      {1, 0.5f, true, "", "", ""},
      {0, 0.0f, false, "must be at least 1", "must be above 0", "not set"},
      {-3, nan, true, "must be at least 1", "must be above 0", ""},
  };
  const TypeInfo& type = RuledFields::StaticType();
  Probe probe;
  for (const Case& c : cases) {
    RuledFields ruled;
    ruled.count = c.count;
    ruled.speed = c.speed;
    if (c.probeSet) ruled.probe = &probe;
    const auto problem = [&](const char* name) {
      return type.FindField(name)->BrokenRule(ruled).value_or("");
    };
    SCOPED_TRACE(c.count);
    EXPECT_EQ(problem("count"), c.countProblem);
    EXPECT_EQ(problem("speed"), c.speedProblem);
    EXPECT_EQ(problem("probe"), c.probeProblem);
  }
}

}  // namespace
}  // namespace rl::test
