/*
 * Checks the input scripts built from planned runs: how far each drag goes, on which frame the
 * finger lifts, and that the opening tap comes first and the button last. Only the event lists are
 * read; no level is played.
 */
#include "SolverScripts.h"

#include <gtest/gtest.h>

#include <vector>

namespace rl::solve {
namespace {

// Leaves out the opening tap's frames and the button's Tap, so a script of one run yields just its
// drag.
std::vector<ScriptEvent> Drag(const InputScript& script) {
  std::vector<ScriptEvent> drag;
  for (const ScriptEvent& e : script.events) {
    if (e.frame > kTapFrame + 2 && e.type != ScriptEvent::Type::Tap) drag.push_back(e);
  }
  return drag;
}

TEST(SolverScripts, AFullBendWiderThanHalfTheScreenStaysOnTheGlassAndIsDoneBeforeTheRelease) {
  // 275 is more than half of 540: a drag begun at the middle, 270, would end at 545, off the
  // glass.
  for (const float pixels : {275.0f, -275.0f, 100.0f, -40.0f}) {
    SCOPED_TRACE(pixels);
    const std::vector<ScriptEvent> drag = Drag(BuildScript({solve::Run{pixels, 400}}));
    ASSERT_GE(drag.size(), 3u);
    EXPECT_EQ(drag.front().type, ScriptEvent::Type::PointerDown);
    EXPECT_EQ(drag.back().type, ScriptEvent::Type::PointerUp);
    EXPECT_EQ(drag.back().frame, 400);
    EXPECT_EQ(drag[drag.size() - 2].frame, 399) << "the finger rests a frame before it lifts";
    EXPECT_FLOAT_EQ(drag.back().position.x - drag.front().position.x, pixels);
    for (const ScriptEvent& e : drag) {
      EXPECT_GT(e.position.x, 0.0f);
      EXPECT_LT(e.position.x, 540.0f);
    }
  }
}

TEST(SolverScripts, TheTapStartsTheLevelAndTheButtonComesLast) {
  const InputScript script =
      BuildScript({solve::Run{50, 300}, solve::Run{-50, 600}}, "NextButton", 900);
  ASSERT_GE(script.events.size(), 2u);
  EXPECT_EQ(script.events.front().frame, kTapFrame);
  EXPECT_EQ(script.events.back().type, ScriptEvent::Type::Tap);
  EXPECT_EQ(script.events.back().element, "NextButton");
  int presses = 0;
  for (const ScriptEvent& e : script.events) presses += e.type == ScriptEvent::Type::PointerDown;
  // One press for the opening tap and one for each of the two runs; the button is a Tap event and
  // adds none.
  EXPECT_EQ(presses, 3);
}

}  // namespace
}  // namespace rl::solve
