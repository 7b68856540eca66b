#include "game/sounds/SoundRecipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/audio/SoundLibrary.h"

namespace rl {
namespace {

TEST(SoundRecipes, EveryRecipeMakesAShortLoudEnoughSoundOnceAndKeepsIt) {
  game::RegisterSoundRecipes();
  game::RegisterSoundRecipes();  // as every new engine of a run does: nothing changes
  SoundLibrary library;
  const std::vector<std::string> names = SoundLibrary::Names();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(SoundLibrary::Knows(name));
    const SoundClip* clip = library.Get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, name);
    EXPECT_GT(clip->Seconds(), 0.03f);
    EXPECT_LT(clip->Seconds(), 2.0f);
    int peak = 0;
    for (std::int16_t s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 32767 / 5) << "quieter than -14 dB at its peak";
    if (clip->loop) {
      // Where the loop comes round, its last sample runs into its first without a jump.
      const int seam = std::abs(clip->samples.back() - clip->samples.front());
      EXPECT_LT(seam, peak / 8);
    }
    EXPECT_EQ(library.Get(name), clip) << "made once";
  }
  EXPECT_TRUE(library.Get("Rolling")->loop) << "the accident object's loop";
  EXPECT_EQ(library.Get("Kaboom"), nullptr);
  EXPECT_FALSE(SoundLibrary::Knows(""));
}

}  // namespace
}  // namespace rl
