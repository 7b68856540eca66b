#include "game/progress/SaveSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "game/progress/PlayerDataFormat.h"
#include "game/progress/SaveFileOps.h"
#include "support/TestEngine.h"

namespace rl::test {
namespace {

using game::PlayerData;
using game::SaveSystem;

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

/// The disk's operations with one step made to fail, as a full disk or a crash would.
class FailingOps final : public game::SaveFileOps {
 public:
  enum class Fail { Write, Replace };
  explicit FailingOps(Fail fail) : fail_(fail) { SaveSystem::UseFileOps(this); }
  ~FailingOps() override { SaveSystem::UseFileOps(nullptr); }

  bool WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                 std::string& error) override {
    if (fail_ != Fail::Write) return game::DiskFileOps().WriteFile(path, bytes, error);
    // Half the bytes reach the disk before it fills up.
    game::DiskFileOps().WriteFile(path, bytes.first(bytes.size() / 2), error);
    error = "cannot write the file: No space left on device";
    return false;
  }
  bool Replace(const std::filesystem::path& from, const std::filesystem::path& to,
               std::string& error) override {
    if (fail_ == Fail::Replace) {
      error = "cannot rename the new file over the old one: Input/output error";
      return false;
    }
    return game::DiskFileOps().Replace(from, to, error);
  }
  void Remove(const std::filesystem::path& path) override { game::DiskFileOps().Remove(path); }

 private:
  Fail fail_;
};

TEST(SaveSystem, AMissingFileGivesNone) {
  TestEngine t;
  LogCapture log(t.engine->GetLog());
  EXPECT_FALSE(SaveSystem::LoadPlayerData(*t.engine));
  EXPECT_EQ(log.lines, std::vector<std::string>{"No game saved!"});
}

TEST(SaveSystem, SavingTwiceLeavesOneFileThatLoadsBack) {
  TestEngine t;
  LogCapture log(t.engine->GetLog());
  ASSERT_TRUE(SaveSystem::SavePlayerData(*t.engine, PlayerData{42, 7, 3}));
  ASSERT_TRUE(SaveSystem::SavePlayerData(*t.engine, PlayerData{132539328000000000, 5, 12}));
  const std::filesystem::path path = t.dataDir.Path() / "appdata.save";
  EXPECT_EQ(std::filesystem::file_size(path), 174u);
  // Nothing but the save itself is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.dataDir.Path()), {}), 1);

  auto loaded = SaveSystem::LoadPlayerData(*t.engine);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, (PlayerData{132539328000000000, 5, 12}));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Game Saved", "Game Saved", "Game Loaded"}));
}

TEST(SaveSystem, AFileOfAnotherClassGivesNoneAfterGameLoaded) {
  TestEngine t;
  auto bytes = game::EncodePlayerData(PlayerData{1, 2, 3});
  std::vector<std::uint8_t> other(bytes.begin(), bytes.end());
  // "PlayerData" at offset 99 becomes "PlayerDatb": same layout, another class.
  other[99 + 9] = 'b';
  WriteAll(t.dataDir.Path() / "appdata.save", other);
  LogCapture log(t.engine->GetLog());
  EXPECT_FALSE(SaveSystem::LoadPlayerData(*t.engine));
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], "Game Loaded");
  EXPECT_NE(log.lines[1].find("appdata.save: the file holds an object of class \"PlayerDatb\""),
            std::string::npos)
      << log.lines[1];
}

TEST(SaveSystem, ADamagedFileGivesNoneAndSaysWhereWithoutClaimingALoad) {
  TestEngine t;
  auto bytes = game::EncodePlayerData(PlayerData{1, 2, 3});
  WriteAll(t.dataDir.Path() / "appdata.save",
           std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 160));
  LogCapture log(t.engine->GetLog());
  EXPECT_FALSE(SaveSystem::LoadPlayerData(*t.engine));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.Count("Game Loaded"), 0u);
  EXPECT_NE(log.lines[0].find("appdata.save: offset 157: field \"value of member \"regDate\"\""),
            std::string::npos)
      << log.lines[0];
}

TEST(SaveSystem, AFailedSaveKeepsThePreviousFileWholeAndLoadable) {
  for (FailingOps::Fail step : {FailingOps::Fail::Write, FailingOps::Fail::Replace}) {
    TestEngine t;
    ASSERT_TRUE(SaveSystem::SavePlayerData(*t.engine, PlayerData{132539328000000000, 5, 12}));
    const std::filesystem::path path = t.dataDir.Path() / "appdata.save";
    const std::vector<std::uint8_t> before = ReadAll(path);

    LogCapture log(t.engine->GetLog());
    {
      FailingOps failing(step);
      EXPECT_FALSE(SaveSystem::SavePlayerData(*t.engine, PlayerData{132539328000000000, 6, 13}));
    }
    EXPECT_EQ(log.Count("Game Saved"), 0u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("game not saved, the previous save is kept"), std::string::npos);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.dataDir.Path()), {}), 1)
        << "the half-written file is cleaned up";
    auto loaded = SaveSystem::LoadPlayerData(*t.engine);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->sessionCount, 5);
  }
}

// A host that keeps the data folder elsewhere writes it back when told; a failed save must not
// tell it.
TEST(SaveSystem, OnlyASaveThatReachedTheFileIsAnnounced) {
  TestEngine t;
  std::vector<std::filesystem::path> written;
  t.engine->OnDataWritten().Subscribe(
      [&](const std::filesystem::path& file) { written.push_back(file); });
  ASSERT_TRUE(SaveSystem::SavePlayerData(*t.engine, PlayerData{42, 7, 3}));
  {
    FailingOps failing(FailingOps::Fail::Replace);
    EXPECT_FALSE(SaveSystem::SavePlayerData(*t.engine, PlayerData{42, 8, 3}));
  }
  EXPECT_EQ(written, std::vector<std::filesystem::path>{t.dataDir.Path() / "appdata.save"});
}

TEST(SaveSystem, DeleteRemovesTheFileAndAMissingOneIsNoError) {
  TestEngine t;
  SaveSystem::SavePlayerData(*t.engine, PlayerData{1, 1, 1});
  LogCapture log(t.engine->GetLog());
  SaveSystem::DeleteCurrentSave(*t.engine);
  SaveSystem::DeleteCurrentSave(*t.engine);
  EXPECT_FALSE(std::filesystem::exists(t.dataDir.Path() / "appdata.save"));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Save DELETED", "Save DELETED"}));
}

}  // namespace
}  // namespace rl::test
