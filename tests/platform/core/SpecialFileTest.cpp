#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "platform/core/AssetError.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/core/ReplaceFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

/// What can stand in a file's place and hang or flood a reader that trusts it.
struct Special {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
  const char* reason;  ///< in the problem given
};

const Special kSpecials[] = {
    // No writer ever comes: a blocking open would wait for ever.
    {"a named pipe", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
     "it is a named pipe, not a regular file"},
    // Never ends: a read to the end would fill the memory.
    {"/dev/zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
     "it is a device, not a regular file"},
    {"a folder", [](const auto& p) { std::filesystem::create_directory(p); },
     "it is a folder, not a regular file"},
};

TEST(SpecialFile, ReadersAndAppendersRefuseAnythingButARegularFileWithoutWaiting) {
  for (const Special& special : kSpecials) {
    SCOPED_TRACE(special.name);
    TempDir dir;
    const std::filesystem::path file = dir.Path() / "file.json";
    special.make(file);

    const FileContents read = ReadRegularFile(file, 1024);
    EXPECT_FALSE(read.missing);
    EXPECT_EQ(read.problem, special.reason);
    EXPECT_TRUE(read.bytes.empty());
    try {
      ReadWholeFile(file, "levels/Level.json", 1024, "no such asset file");
      ADD_FAILURE() << "read";
    } catch (const AssetError& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("levels/Level.json: cannot be read: ") + special.reason);
    }

    std::string problem;
    EXPECT_EQ(OpenToAppend(file, problem), -1);
    EXPECT_EQ(problem, special.reason);
    Log log;
    problem.clear();
    EXPECT_FALSE(log.AddFile(file, 1000, &problem));
    EXPECT_EQ(problem, special.reason);
  }
}

TEST(SpecialFile, AReadStopsAtItsLimitAndSaysHowLargeTheFileIs) {
  TempDir dir;
  const std::filesystem::path file = dir.Path() / "big.json";
  std::ofstream(file) << std::string(5000, 'x');
  const FileContents read = ReadRegularFile(file, 1024);
  EXPECT_TRUE(read.problem.empty());
  EXPECT_TRUE(read.bytes.empty()) << "too large to be worth reading";
  EXPECT_EQ(read.size, 5000u);
  try {
    ReadWholeFile(file, "big.json", 1024, "missing");
    ADD_FAILURE() << "read";
  } catch (const AssetError& e) {
    EXPECT_EQ(std::string(e.what()),
              "big.json: the file is 5000 bytes, more than the 1 KiB it may hold");
  }
  try {
    ReadWholeFile(dir.Path() / "none.json", "none.json", 1024, "no such asset file");
    ADD_FAILURE() << "read";
  } catch (const AssetError& e) {
    EXPECT_EQ(std::string(e.what()), "none.json: no such asset file");
  }
}

// Whatever was planted under the partial file's name, the new bytes go to the file itself and
// nowhere else; a folder there, which the game does not remove, fails the write and keeps the file.
TEST(SpecialFile, APlantedPartialFileNeitherRedirectsNorHangsAWrite) {
  TempDir outside;
  const std::filesystem::path victim = outside.Path() / "victim.txt";
  const std::vector<Special> planted = {
      kSpecials[0],
      kSpecials[1],
      {"a link to a file elsewhere",
       [&](const auto& p) { std::filesystem::create_symlink(victim, p); }, ""},
      {"a dangling link",
       [&](const auto& p) { std::filesystem::create_symlink(outside.Path() / "new.txt", p); }, ""},
  };
  for (const Special& special : planted) {
    SCOPED_TRACE(special.name);
    TempDir dir;
    std::ofstream(victim, std::ios::trunc) << "theirs";
    const std::filesystem::path file = dir.Path() / "settings.json";
    std::ofstream(file) << "old";
    special.make(file.string() + ".part");
    std::string error;
    ASSERT_TRUE(ReplaceFileWith(file, "new", &error)) << error;
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(ReadText(file), "new");
    EXPECT_EQ(ReadText(victim), "theirs");
    EXPECT_FALSE(std::filesystem::exists(outside.Path() / "new.txt"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file.string() + ".part")));
  }
  TempDir dir;
  const std::filesystem::path file = dir.Path() / "settings.json";
  std::ofstream(file) << "old";
  std::filesystem::create_directory(file.string() + ".part");
  std::string error;
  EXPECT_FALSE(ReplaceFileWith(file, "new", &error));
  EXPECT_NE(error.find(file.string() + ".part"), std::string::npos) << error;
  EXPECT_EQ(ReadText(file), "old");
}

// A link in the file's own place is the player's: it stays, and the file it leads to (through
// further links) is replaced from a partial file beside it. A circle of links is refused.
TEST(SpecialFile, ALinkInTheFilesPlaceStaysAndItsTargetIsReplaced) {
  TempDir dir, elsewhere;
  const std::filesystem::path file = dir.Path() / "settings.json";
  const std::filesystem::path middle = dir.Path() / "middle.json";
  const std::filesystem::path target = elsewhere.Path() / "kept.json";
  std::filesystem::create_symlink("middle.json", file);
  std::filesystem::create_symlink(target, middle);
  std::string error;
  ASSERT_TRUE(ReplaceFileWith(file, "first", &error)) << error;
  ASSERT_TRUE(ReplaceFileWith(file, "second", &error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(file));
  EXPECT_TRUE(std::filesystem::is_symlink(middle));
  EXPECT_EQ(ReadText(target), "second");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere.Path()), {}), 1);

  const std::filesystem::path loop = dir.Path() / "loop.json";
  std::filesystem::create_symlink("loop.json", loop);
  EXPECT_FALSE(ReplaceFileWith(loop, "x", &error));
  EXPECT_NE(error.find("round in a circle"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(loop));
}

// A folder in the place of the rotated log keeps the previous log where it is, and says so.
TEST(SpecialFile, RotationIntoAFolderFailsAndSaysSo) {
  TempDir dir;
  const std::filesystem::path file = dir.Path() / "debug.log";
  std::ofstream(file) << "previous run\n";
  std::filesystem::create_directory(Log::RotatedPath(file));
  std::ofstream(Log::RotatedPath(file) / "inside") << "x";
  std::string problem;
  EXPECT_FALSE(Log::RotateFile(file, &problem));
  EXPECT_FALSE(problem.empty());
  EXPECT_EQ(ReadText(file), "previous run\n");
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  EXPECT_FALSE(Log::RotateFile(file, &problem));
  EXPECT_EQ(problem, "it is not a regular file");
  EXPECT_TRUE(std::filesystem::is_directory(file)) << "a folder is not moved about";
}

}  // namespace
}  // namespace rl::test
