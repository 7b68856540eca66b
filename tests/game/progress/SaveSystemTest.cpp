#include "game/progress/SaveSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "game/progress/PlayerDataFormat.h"
#include "game/progress/SaveFileOps.h"
#include "tests/game/progress/EncodedRecord.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

using game::PlayerData;
using game::SaveSystem;

void WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

/// The disk's operations, passed through; the fakes below change one step each.
class DiskOps : public game::SaveFileOps {
 public:
  game::FileRead ReadFile(const std::filesystem::path& path, std::uintmax_t limit) override {
    return game::DiskFileOps().ReadFile(path, limit);
  }
  bool WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                 std::string& error, bool* exists) override {
    return game::DiskFileOps().WriteFile(path, bytes, error, exists);
  }
  bool Replace(const std::filesystem::path& from, const std::filesystem::path& to,
               std::string& error) override {
    return game::DiskFileOps().Replace(from, to, error);
  }
  bool KeepCopy(const std::filesystem::path& from, const std::filesystem::path& to,
                std::string& error, bool& exists) override {
    return game::DiskFileOps().KeepCopy(from, to, error, exists);
  }
  void Remove(const std::filesystem::path& path) override { game::DiskFileOps().Remove(path); }
  bool SameBytes(const std::filesystem::path& a, const std::filesystem::path& b) override {
    return game::DiskFileOps().SameBytes(a, b);
  }
};

/// The disk's operations with one step made to fail, as a full disk or a crash would.
class FailingOps final : public DiskOps {
 public:
  enum class Fail { Write, Replace };
  explicit FailingOps(Fail fail) : fail_(fail) { SaveSystem::UseFileOps(this); }
  ~FailingOps() override { SaveSystem::UseFileOps(nullptr); }

  bool WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                 std::string& error, bool* exists) override {
    if (fail_ != Fail::Write) return game::DiskFileOps().WriteFile(path, bytes, error, exists);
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
    const std::vector<std::uint8_t> before = ReadBytes(path);

    LogCapture log(t.engine->GetLog());
    {
      FailingOps failing(step);
      EXPECT_FALSE(SaveSystem::SavePlayerData(*t.engine, PlayerData{132539328000000000, 6, 13}));
    }
    EXPECT_EQ(log.Count("Game Saved"), 0u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("game not saved, the previous save is kept"), std::string::npos);
    EXPECT_EQ(ReadBytes(path), before);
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

/// The disk's operations, except that reading the progress file fails as a permission or a disk
/// fault would make it fail for any user (tests may run as root, who reads every file).
class UnreadableOps final : public DiskOps {
 public:
  explicit UnreadableOps(std::string problem) : problem_(std::move(problem)) {
    SaveSystem::UseFileOps(this);
  }
  ~UnreadableOps() override { SaveSystem::UseFileOps(nullptr); }
  game::FileRead ReadFile(const std::filesystem::path&, std::uintmax_t) override {
    game::FileRead read;
    read.problem = problem_;
    return read;
  }

 private:
  std::string problem_;
};

std::size_t EntriesIn(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Only a missing file may start the player afresh. Whatever else stands in the file's place, or
// whatever stops the read, the file is left exactly as it was for the rest of the run.
TEST(SaveSystem, AFileThatCannotBeReadIsLeftAsItIsAndNeverSavedOver) {
  struct Case {
    const char* name;
    std::string injected;  ///< the read fails with this; empty: the case sets up the disk
    const char* reason;    ///< in the log line
  };
  const Case cases[] = {
      {"a named pipe", "", "it is a named pipe, not a regular file"},
      {"a folder", "", "it is a folder, not a regular file"},
      {"no permission", "Permission denied", "Permission denied"},
      {"a disk fault", "Input/output error", "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine t;
    const std::filesystem::path path = t.dataDir.Path() / "appdata.save";
    const std::vector<std::uint8_t> level3 = Encoded(PlayerData{132539328000000000, 9, 3});
    if (std::string(c.name) == "a named pipe") {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else if (std::string(c.name) == "a folder") {
      std::filesystem::create_directory(path);
    } else {
      WriteAll(path, level3);
    }
    LogCapture log(t.engine->GetLog());
    std::optional<UnreadableOps> failing;
    if (!c.injected.empty()) failing.emplace(c.injected);

    EXPECT_FALSE(SaveSystem::LoadPlayerData(*t.engine));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.Count("No game saved!"), 0u);
    EXPECT_TRUE(
        log.lines[0].starts_with(path.string() + ": cannot read the progress file: " + c.reason))
        << log.lines[0];

    // The game then plays from a fresh record, whose saves must not land on the file.
    EXPECT_FALSE(SaveSystem::SavePlayerData(*t.engine, PlayerData{132539328000000001, 1, 1}));
    EXPECT_FALSE(SaveSystem::SavePlayerData(*t.engine, PlayerData{132539328000000001, 2, 1}));
    EXPECT_EQ(log.Count("Game Saved"), 0u);
    EXPECT_EQ(log.CountPrefix(path.string() + ": game not saved: "), 2u);
    failing.reset();
    if (std::string(c.name) == "a named pipe") {
      EXPECT_TRUE(std::filesystem::is_fifo(path));
    } else if (std::string(c.name) == "a folder") {
      EXPECT_TRUE(std::filesystem::is_directory(path));
    } else {
      EXPECT_EQ(ReadBytes(path), level3);
    }
    EXPECT_EQ(EntriesIn(t.dataDir.Path()), 1u) << "no copy and no temporary file is left";
  }
}

// A file that was read but holds no record goes under a new name beside it before the fresh
// record replaces it, one line naming both; an earlier kept copy is never written over.
TEST(SaveSystem, AFileWithoutARecordIsKeptUnderAFreeNumberedNameBeforeTheFreshSave) {
  std::vector<std::uint8_t> truncated = Encoded(PlayerData{1, 2, 3});
  truncated.resize(160);
  std::vector<std::uint8_t> otherClass = Encoded(PlayerData{1, 2, 3});
  otherClass[99 + 9] = 'b';
  const std::vector<std::uint8_t> tooLarge(SaveSystem::kMaximumFileSize + 1, 0x42);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* problem;
  };
  const Case cases[] = {
      {"truncated", truncated, "offset 157: field \"value of member \"regDate\"\""},
      {"another class", otherClass, "the file holds an object of class \"PlayerDatb\""},
      {"too large", tooLarge, "too large for a progress record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine t;
    const std::filesystem::path path = t.dataDir.Path() / "appdata.save";
    const std::filesystem::path earlier = t.dataDir.Path() / "appdata.save.damaged-1";
    const std::filesystem::path kept = t.dataDir.Path() / "appdata.save.damaged-2";
    WriteAll(earlier, {'o', 'l', 'd'});
    WriteAll(path, c.bytes);
    LogCapture log(t.engine->GetLog());

    EXPECT_FALSE(SaveSystem::LoadPlayerData(*t.engine));
    const std::string& line = log.lines.back();
    EXPECT_TRUE(line.starts_with(path.string() + ": ")) << line;
    EXPECT_NE(line.find(c.problem), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with("; the file is kept as " + kept.string())) << line;
    EXPECT_EQ(ReadBytes(kept), c.bytes);
    EXPECT_EQ(ReadBytes(earlier), (std::vector<std::uint8_t>{'o', 'l', 'd'}));

    ASSERT_TRUE(SaveSystem::SavePlayerData(*t.engine, PlayerData{7, 1, 1}));
    EXPECT_EQ(ReadBytes(path), Encoded(PlayerData{7, 1, 1}));
    EXPECT_EQ(ReadBytes(kept), c.bytes) << "the save replaced the name, not the kept bytes";
  }
}

// A whole record with a stray byte after it is still the player's progress: it is used, and the
// file as found is kept as well, since the next save writes the record alone.
TEST(SaveSystem, AWholeRecordFollowedByStrayBytesIsUsedAndTheFileKept) {
  TestEngine t;
  const std::filesystem::path path = t.dataDir.Path() / "appdata.save";
  std::vector<std::uint8_t> bytes = Encoded(PlayerData{132539328000000000, 4, 3});
  bytes.push_back(0x0A);
  WriteAll(path, bytes);
  LogCapture log(t.engine->GetLog());

  auto loaded = SaveSystem::LoadPlayerData(*t.engine);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, (PlayerData{132539328000000000, 4, 3}));
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], "Game Loaded");
  EXPECT_EQ(log.lines[1], path.string() +
                              ": 1 byte follows the progress record, which is used; the file as "
                              "found is kept as " +
                              path.string() + ".damaged-1");
  EXPECT_EQ(ReadBytes(path.string() + ".damaged-1"), bytes);
  ASSERT_TRUE(SaveSystem::SavePlayerData(*t.engine, PlayerData{132539328000000000, 5, 3}));
  EXPECT_EQ(std::filesystem::file_size(path), 174u);
}

// A damaged file that keeps coming back (a full disk stops the fresh save over it) is kept once,
// not once a launch; and when every kept name is taken, the first and the newest copies stay and
// the game still saves, instead of refusing for good.
TEST(SaveSystem, KeptCopiesNeverBlockSaving) {
  TestEngine t;
  const std::filesystem::path path = t.dataDir.Path() / "appdata.save";
  const auto copy = [&](int n) { return path.string() + ".damaged-" + std::to_string(n); };
  const std::vector<std::uint8_t> damaged{'d', 'a', 'm', 'a', 'g', 'e', 'd'};
  WriteAll(path, damaged);
  {
    FailingOps full(FailingOps::Fail::Write);
    for (int launch = 0; launch < 3; ++launch) {
      LogCapture log(t.engine->GetLog());
      EXPECT_FALSE(SaveSystem::LoadPlayerData(*t.engine));
      EXPECT_FALSE(SaveSystem::SavePlayerData(*t.engine, PlayerData{1, 1, 1}));
      ASSERT_FALSE(log.lines.empty());
      EXPECT_TRUE(
          log.lines[0].ends_with(copy(1) + (launch == 0 ? "" : " (the same bytes, kept before)")))
          << log.lines[0];
    }
  }
  EXPECT_EQ(EntriesIn(t.dataDir.Path()), 2u) << "the file and one copy of it";
  // The same bytes under another file (a copy, not a second name) are recognised too.
  std::filesystem::remove(copy(1));
  WriteAll(copy(1), damaged);
  EXPECT_FALSE(SaveSystem::LoadPlayerData(*t.engine));
  EXPECT_EQ(EntriesIn(t.dataDir.Path()), 2u);

  // Every name taken by copies of other damage.
  for (int n = 2; n <= SaveSystem::kMaximumKeptCopies; ++n) {
    WriteAll(copy(n), {static_cast<std::uint8_t>(n), 0x01});
  }
  WriteAll(path, {'n', 'e', 'w'});
  LogCapture log(t.engine->GetLog());
  EXPECT_FALSE(SaveSystem::LoadPlayerData(*t.engine));
  ASSERT_TRUE(SaveSystem::SavePlayerData(*t.engine, PlayerData{1, 1, 1}));
  EXPECT_EQ(ReadBytes(path), Encoded(PlayerData{1, 1, 1}));
  EXPECT_EQ(ReadBytes(copy(1)), damaged) << "the first copy stays";
  EXPECT_EQ(ReadBytes(copy(2)), (std::vector<std::uint8_t>{SaveSystem::kMaximumKeptCopies, 0x01}))
      << "the newest before this one stays, renamed";
  EXPECT_EQ(ReadBytes(copy(3)), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
  EXPECT_EQ(EntriesIn(t.dataDir.Path()), 4u);
  EXPECT_EQ(log.CountPrefix(path.string() + ": 100 damaged copies were kept; "), 1u);
}

// A link in the place of the progress file is where the player keeps the progress on purpose:
// the save replaces the file it leads to, through a temporary file beside that one, and the
// link stays. A damaged file behind a link is kept by its bytes, not as a second link.
TEST(SaveSystem, ALinkInThePlaceOfTheFileStaysALink) {
  TestEngine t;
  TempDir elsewhere;
  const std::filesystem::path path = t.dataDir.Path() / "appdata.save";
  const std::filesystem::path target = elsewhere.Path() / "progress.bin";
  std::filesystem::create_symlink(target, path);
  WriteAll(target, {'b', 'a', 'd'});

  EXPECT_FALSE(SaveSystem::LoadPlayerData(*t.engine));
  const std::filesystem::path kept = path.string() + ".damaged-1";
  EXPECT_FALSE(std::filesystem::is_symlink(kept));
  EXPECT_EQ(ReadBytes(kept), (std::vector<std::uint8_t>{'b', 'a', 'd'}));
  ASSERT_TRUE(SaveSystem::SavePlayerData(*t.engine, PlayerData{1, 2, 3}));
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(std::filesystem::read_symlink(path), target);
  EXPECT_EQ(ReadBytes(target), Encoded(PlayerData{1, 2, 3}));
  EXPECT_EQ(ReadBytes(kept), (std::vector<std::uint8_t>{'b', 'a', 'd'}));
  EXPECT_EQ(EntriesIn(elsewhere.Path()), 1u) << "no temporary file is left beside the target";
  auto loaded = SaveSystem::LoadPlayerData(*t.engine);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, (PlayerData{1, 2, 3}));
}

// Two games on one data folder: the one that came first saves, the other plays without saving
// (waiting would leave a player looking at a frozen start), and says why, until the first ends.
TEST(SaveSystem, OnlyTheGameHoldingTheDataFolderSaves) {
  TestEngine first;
  EngineConfig config;
  config.dataDir = first.dataDir.Path();
  auto second = std::make_unique<Engine>(std::move(config));
  EXPECT_TRUE(first.engine->DataLock().Held());
  EXPECT_FALSE(second->DataLock().Held());

  const std::filesystem::path path = first.dataDir.Path() / "appdata.save";
  ASSERT_TRUE(SaveSystem::SavePlayerData(*first.engine, PlayerData{1, 1, 4}));
  {
    LogCapture log(second->GetLog());
    auto seen = SaveSystem::LoadPlayerData(*second);
    ASSERT_TRUE(seen) << "the other game's progress may be read";
    EXPECT_EQ(seen->currentLevel, 4);
    EXPECT_FALSE(SaveSystem::SavePlayerData(*second, PlayerData{1, 1, 1}));
    EXPECT_EQ(log.lines.back(), path.string() +
                                    ": game not saved: the data folder is in use by another copy "
                                    "of the game");
    EXPECT_EQ(ReadBytes(path), Encoded(PlayerData{1, 1, 4}));
  }
  second.reset();
  first.engine.reset();
  config = EngineConfig{};
  config.dataDir = first.dataDir.Path();
  Engine later(std::move(config));
  EXPECT_TRUE(later.DataLock().Held()) << "the lock ends with the game that held it";
  EXPECT_TRUE(SaveSystem::SavePlayerData(later, PlayerData{1, 2, 4}));
}

// A save cut short by a kill leaves its temporary file; the next game on the folder clears it,
// and every save writes a file of its own.
TEST(SaveSystem, TemporaryFilesAreTheSavesOwnAndLeftoversAreCleared) {
  TestEngine t;
  const std::filesystem::path folder = t.dataDir.Path();
  WriteAll(folder / "appdata.save.new", {1, 2});
  WriteAll(folder / "appdata.save.new-77-1", {3});
  std::vector<std::filesystem::path> created;
  struct Spy final : public DiskOps {
    std::vector<std::filesystem::path>* created = nullptr;
    bool WriteFile(const std::filesystem::path& p, std::span<const std::uint8_t> bytes,
                   std::string& error, bool* exists) override {
      created->push_back(p);
      return DiskOps::WriteFile(p, bytes, error, exists);
    }
  } spy;
  spy.created = &created;
  SaveSystem::UseFileOps(&spy);
  EXPECT_FALSE(SaveSystem::LoadPlayerData(*t.engine));
  EXPECT_EQ(EntriesIn(folder), 0u);
  EXPECT_TRUE(SaveSystem::SavePlayerData(*t.engine, PlayerData{1, 1, 1}));
  EXPECT_TRUE(SaveSystem::SavePlayerData(*t.engine, PlayerData{1, 2, 1}));
  SaveSystem::UseFileOps(nullptr);
  ASSERT_EQ(created.size(), 2u);
  EXPECT_NE(created[0], created[1]);
  EXPECT_EQ(created[0].parent_path(), folder) << "beside the file, so the rename stays in one disk";
  EXPECT_EQ(EntriesIn(folder), 1u);
}

}  // namespace
}  // namespace rl::test
