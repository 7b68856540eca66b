/*
 * Checks the two ends a failed assertion can have: by default the process dies printing the
 * message, while an installed handler receives the condition's text, the message, the file and the
 * line. The first test gets there through Ref, the second through RL_ASSERT directly.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/Assert.h"
#include "platform/core/Object.h"

namespace rl {
namespace {

struct Thing : Object {
  int value = 7;
};

TEST(AssertTest, ReadingThroughAFreedOrUnsetReferenceStopsTheProgramNamingTheFault) {
  Ref<Thing> unset;
  EXPECT_DEATH((void)unset->value, "assertion failed: a reference read through");
  auto* thing = new Thing;
  Ref<Thing> ref(thing);
  EXPECT_EQ(ref->value, 7);
  delete thing;
  // The reference was made before the delete and nobody reset it here, yet it now reads as unset.
  EXPECT_FALSE(ref);
  EXPECT_DEATH((void)(*ref).value, "assertion failed: a reference read through");
}

struct Caught : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TEST(AssertTest, TheHandlerHearsTheConditionAndWhereItFailedAndCanBeRestored) {
  const AssertHandler previous = SetAssertHandler([](const char* condition, const char* message,
                                                     const char* file, int line) {
    // Throwing unwinds out of the failed assertion, so control reaches the catch below.
    throw Caught(std::string(condition) + "|" + message + "|" + file + ":" + std::to_string(line));
  });
  try {
    RL_ASSERT(1 + 1 == 3, "arithmetic holds");
    ADD_FAILURE() << "the handler was not called";
  } catch (const Caught& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("1 + 1 == 3|arithmetic holds|"), std::string::npos) << what;
    EXPECT_NE(what.find("AssertTest.cpp:"), std::string::npos) << what;
  }
  // Needed before the death test: with the throwing handler still installed, the default message
  // would not be printed.
  SetAssertHandler(previous);
  EXPECT_DEATH(RL_ASSERT(false, "restored"), "assertion failed: restored");
}

}  // namespace
}  // namespace rl
