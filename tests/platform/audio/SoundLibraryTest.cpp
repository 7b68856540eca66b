/*
 * Checks that recipes are registered once for the whole process, while a library builds a clip
 * from its recipe on the first request and then hands out the same one.
 */
#include "platform/audio/SoundLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/SoundSynth.h"

namespace rl {
namespace {

// Counts the recipe's runs, which shows whether a call built the clip or only looked it up.
int beepsMade = 0;

SoundClip Beep() {
  ++beepsMade;
  return SoundSynth(0.05f)
      .Tone(Waveform::Sine, {440.0f, 440.0f}, 1.0f, {0.001f, 0.0f, 0.04f})
      .Finish("Beep", 0.5f);
}

TEST(SoundLibrary, ARegisteredRecipeIsKnownByNameAndMadeOnlyOnFirstUse) {
  // Registration is static, so nothing else in this process may have claimed the name before.
  EXPECT_FALSE(SoundLibrary::Knows("Beep"));
  SoundLibrary::AddRecipe("Beep", Beep);
  SoundLibrary::AddRecipe("Beep", Beep);  // each new engine of a run registers again
  EXPECT_TRUE(SoundLibrary::Knows("Beep"));
  const std::vector<std::string> names = SoundLibrary::Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "Beep"), 1);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

  SoundLibrary library;
  EXPECT_EQ(beepsMade, 0) << "registering makes nothing";
  const SoundClip* clip = library.Get("Beep");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "Beep");
  EXPECT_EQ(library.Get("Beep"), clip);
  EXPECT_EQ(beepsMade, 1) << "made once, then kept";
  EXPECT_EQ(library.Get("Kaboom"), nullptr);
  EXPECT_FALSE(SoundLibrary::Knows(""));
}

}  // namespace
}  // namespace rl
