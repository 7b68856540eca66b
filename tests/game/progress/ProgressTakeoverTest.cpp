/*
 * Checks which of two progress records wins and how a second game takes over a data folder.
 * FurtherRecord is tested alone first; then two engines share one folder, and once the first is
 * gone the second takes the lock and TakeOverProgress weighs the stored record against the one it
 * played.
 */
#include "game/progress/ProgressTakeover.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "game/progress/PlayerDataFormat.h"
#include "game/progress/SaveSystem.h"
#include "tests/game/progress/EncodedRecord.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

using game::FurtherRecord;
using game::PlayerData;
using game::SaveSystem;

TEST(ProgressTakeover, TheFurtherRecordIsTheHigherLevelThenTheEarlierRegistrationThenMoreSessions) {
  struct Case {
    const char* what;
    PlayerData a, b;
    bool aIsFurther;
  };
  // The numbers are registration date, session count and level. In the fourth case 0 means
  // unregistered, so it loses to 500 despite being the smaller number and having more sessions.
  const Case cases[] = {
      {"higher level wins over everything else", {500, 2, 4}, {100, 9, 3}, true},
      {"higher level, the other way round", {100, 9, 3}, {500, 2, 4}, false},
      {"same level: the earlier registration", {100, 2, 4}, {500, 9, 4}, true},
      {"same level: an unregistered record counts as later", {0, 9, 4}, {500, 2, 4}, false},
      {"same level and registration: more sessions", {100, 2, 4}, {100, 3, 4}, false},
      {"a tie keeps the first", {100, 3, 4}, {100, 3, 4}, true},
  };
  for (const Case& c : cases) {
    const PlayerData& further = FurtherRecord(c.a, c.b);
    // Compares addresses, not values, since in a tie both records are equal and only the address
    // tells which was returned.
    EXPECT_EQ(&further, c.aIsFurther ? &c.a : &c.b) << c.what;
  }
}

// Two games on one folder, in one process (the lock is per open folder): the second plays
// without saving until the first ends, then takes the folder and saves the further record.
TEST(ProgressTakeover, ASecondGameTakesTheFolderOnceTheFirstEndsAndSavesTheFurtherRecord) {
  struct Case {
    const char* what;
    PlayerData storedByFirst, playedBySecond, kept;
  };
  const Case cases[] = {
      {"the first got further", {100, 4, 5}, {100, 6, 2}, {100, 4, 5}},
      {"the second got further unsaved", {100, 4, 2}, {100, 3, 7}, {100, 3, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir data;
    const std::filesystem::path folder = data.Path();
    const auto onFolder = [&] {
      EngineConfig config;
      config.dataDir = folder;
      return config;
    };
    // The order matters: the engine created first gets the folder's lock.
    auto first = std::make_unique<Engine>(onFolder());
    Engine second(onFolder());
    ASSERT_FALSE(second.DataLock().Held());
    EXPECT_FALSE(second.DataLock().TryTake()) << "the first still holds the folder";
    EXPECT_FALSE(SaveSystem::SavePlayerData(second, c.playedBySecond));
    ASSERT_TRUE(SaveSystem::SavePlayerData(*first, c.storedByFirst));
    // Ending the first engine releases the lock, so the same TryTake that failed above now
    // succeeds.
    first.reset();
    ASSERT_TRUE(second.DataLock().TryTake());
    LogCapture log(second.GetLog());
    // One record is kept whole, not mixed field by field: in the second case level 7 wins with its
    // 3 sessions, although the stored record had 4.
    EXPECT_EQ(game::TakeOverProgress(second, c.playedBySecond), c.kept);
    EXPECT_EQ(ReadBytes(folder / "appdata.save"), Encoded(c.kept));
    EXPECT_EQ(log.Count("Game Saved"), 1u);
    EXPECT_EQ(log.CountPrefix(folder.string() + ": this copy now holds the data folder"), 1u);
  }
}

}  // namespace
}  // namespace rl::test
