/*
 * Checks how the two player switches are loaded from and saved to a file in the engine's data
 * folder, using real files. A load with no file there writes the defaults, while a load of damaged
 * content falls back to defaults, logs one line and leaves the file as it was. A save that fails
 * returns false and keeps the previous content. Most tests place the file or folder first, then
 * load, then compare the settings, the log lines and the bytes on disk.
 */
#include "game/progress/SettingsFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "tests/support/FileBytes.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

using game::PlayerSettings;
using game::SettingsFile;

TEST(SettingsFile, TheFirstLaunchWritesTheDefaultsAndASavedChangeComesBack) {
  TestEngine t;
  std::vector<std::filesystem::path> written;
  // Subscribed before the first load, since that load already writes a file and its notice would
  // otherwise be missed.
  t.engine->OnDataWritten().Subscribe(
      [&](const std::filesystem::path& p) { written.push_back(p); });
  const auto file = SettingsFile::PathIn(t.engine->DataDir());
  EXPECT_EQ(SettingsFile::Load(*t.engine), PlayerSettings{});
  EXPECT_EQ(ReadText(file), "{\n  \"sound\": true,\n  \"vibration\": true\n}\n");
  EXPECT_EQ(written, std::vector<std::filesystem::path>{file}) << "the browser writes it back";

  // The two saves use opposite values for the two switches, so that mixing up the fields or
  // ignoring the file would show.
  ASSERT_TRUE(SettingsFile::Save(*t.engine, PlayerSettings{false, true}));
  EXPECT_EQ(SettingsFile::Load(*t.engine), (PlayerSettings{false, true}));
  ASSERT_TRUE(SettingsFile::Save(*t.engine, PlayerSettings{true, false}));
  EXPECT_EQ(SettingsFile::Load(*t.engine), (PlayerSettings{true, false}));
  // One write from the first load and one from each save; the loads in between add none.
  EXPECT_EQ(written.size(), 3u);
  // The new content is built under this name beside the real file, and nothing of it may remain
  // after a successful save.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
}

TEST(SettingsFile, DamagedContentGivesTheDefaultsWithALineNamingTheFileAndTheFieldAndIsKept) {
  struct Case {
    const char* what;
    std::string content;
    // A field of the wrong type loses only its own value: "vibration": 0 gives true for vibration,
    // while "sound": false beside it still counts. Content rejected as a whole gives both
    // defaults, even where a readable "sound": false stands in it.
    PlayerSettings expected;
    const char* says;  ///< in the log line after the file's name; null: no line
  };
  // The last two cases lie clearly beyond their limits: 200 nested lists against 128 levels, and a
  // padding of 70 * 1024 = 71680 characters against 65536 bytes. The binary case passes its length
  // of 4, because its zero byte would otherwise end the string early.
  const Case cases[] = {
      {"an older file without vibration", R"({"sound": false})", {false, true}, nullptr},
      {"an unknown field",
       R"({"sound": false, "vibration": false, "music": 3})",
       {false, false},
       nullptr},
      {"a switch as text",
       R"({"sound": "off", "vibration": false})",
       {true, false},
       "field \"sound\" should be true or false, not string \"off\""},
      {"a switch as a number",
       R"({"sound": false, "vibration": 0})",
       {false, true},
       "field \"vibration\" should be true or false, not number 0"},
      {"null", R"({"sound": null})", {}, "field \"sound\" should be true or false, not null"},
      {"cut off", R"({"sound": fal)", {}, "not valid JSON"},
      {"empty", "", {}, "not valid JSON"},
      {"binary", std::string("\xff\xfe\x00\x01", 4), {}, "not valid JSON"},
      {"a list", R"([true, false])", {}, "should hold an object"},
      {"nested too deep",
       R"({"sound": false, "x": )" + std::string(200, '[') + std::string(200, ']') + "}",
       {},
       "nested deeper than 128 levels"},
      {"too big",
       "{\"sound\": false, \"pad\": \"" + std::string(70 * 1024, 'x') + "\"}",
       {},
       "larger than 64 KiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine t;
    LogCapture log(t.engine->GetLog());
    const auto file = SettingsFile::PathIn(t.engine->DataDir());
    // Binary mode keeps the bytes exactly as given, and the temporary stream closes here, before
    // the load opens the file.
    std::ofstream(file, std::ios::binary) << c.content;
    EXPECT_EQ(SettingsFile::Load(*t.engine), c.expected);
    if (c.says == nullptr) {
      // The streamed message is evaluated only when the check fails, so front() is not called on
      // an empty list.
      EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    } else {
      ASSERT_EQ(log.lines.size(), 1u);
      // rfind with position 0 can match only at the start, which makes this a test for a prefix.
      EXPECT_EQ(log.lines[0].rfind(file.string() + ": ", 0), 0u) << log.lines[0];
      EXPECT_NE(log.lines[0].find(c.says), std::string::npos) << log.lines[0];
    }
    EXPECT_EQ(ReadText(file), c.content) << "left as it was until a switch changes";
  }
}

// A file the game may not read is not "damaged": the line says it cannot be read, and why.
TEST(SettingsFile, AnUnreadableFileSaysSo) {
  // Permission bits do not stop the superuser, so the load below would succeed and the test would
  // fail for no reason.
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
  TestEngine t;
  LogCapture log(t.engine->GetLog());
  const auto file = SettingsFile::PathIn(t.engine->DataDir());
  std::ofstream(file) << R"({"sound": false})";
  // Taken away only after writing, since the stream above needs the right to create and fill the
  // file.
  std::filesystem::permissions(file, std::filesystem::perms::none);
  EXPECT_EQ(SettingsFile::Load(*t.engine), PlayerSettings{});
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0],
            file.string() + ": cannot be read: Permission denied; using the default settings");
}

TEST(SettingsFile, AFolderInItsPlaceOrAFailedWriteKeepsWhatIsThere) {
  TestEngine t;
  LogCapture log(t.engine->GetLog());
  const auto file = SettingsFile::PathIn(t.engine->DataDir());
  // An empty folder at the file's own path exists but cannot be read as a file; being empty, it
  // can be removed again below.
  std::filesystem::create_directory(file);
  EXPECT_EQ(SettingsFile::Load(*t.engine), PlayerSettings{});
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], file.string() + ": not a file; using the default settings");
  std::filesystem::remove(file);

  ASSERT_TRUE(SettingsFile::Save(*t.engine, PlayerSettings{false, false}));
  const std::string before = ReadText(file);
  // A folder under the temporary name blocks the save for the superuser too, which taking away
  // permissions would not.
  std::filesystem::create_directory(file.string() + ".part");  // the new file cannot be made
  EXPECT_FALSE(SettingsFile::Save(*t.engine, PlayerSettings{true, true}));
  EXPECT_EQ(ReadText(file), before);
  EXPECT_EQ(log.CountPrefix(file.string() + ": settings not saved, the previous file is kept"), 1u);
  EXPECT_EQ(SettingsFile::Load(*t.engine), (PlayerSettings{false, false}));
  std::filesystem::remove(file.string() + ".part");

  // A second copy of the game on the same folder reads the switches but leaves the file alone.
  EngineConfig config;
  config.dataDir = t.dataDir.Path();
  // The first engine is still alive and holds the data folder, which is what makes the save below
  // fail while the load still works.
  Engine second(std::move(config));
  LogCapture secondLog(second.GetLog());
  EXPECT_EQ(SettingsFile::Load(second), (PlayerSettings{false, false}));
  EXPECT_FALSE(SettingsFile::Save(second, PlayerSettings{true, true}));
  EXPECT_EQ(ReadText(file), before);
  EXPECT_EQ(
      secondLog.CountPrefix(file.string() + ": settings not saved: the data folder is in use"), 1u);
}

}  // namespace
}  // namespace rl::test
