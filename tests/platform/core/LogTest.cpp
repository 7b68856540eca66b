#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/FileBytes.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

// A phone's storage is the player's: a run that logs without end stops filling the file at its
// cap, says so once, and every line still reaches the other sinks.
TEST(Log, AFileStopsAtItsCapWithOneLineSayingSo) {
  TempDir dir;
  const std::filesystem::path file = dir.Path() / "debug.log";
  Log log;
  ASSERT_TRUE(log.AddFile(file, 1000));
  LogCapture all(log);
  const std::string line(99, 'x');  // 100 bytes with its line break
  for (int i = 0; i < 50; ++i) log.Write(line);

  const std::string text = ReadText(file);
  EXPECT_LE(text.size(), 1000u);
  EXPECT_GE(text.size(), 800u);
  EXPECT_TRUE(text.ends_with("(the log file is full: the rest of this run is not kept in it)\n"));
  EXPECT_EQ(all.lines.size(), 50u);
}

// The file keeps this run and the one before: older runs go, and what a file held before the run
// counts towards its cap.
TEST(Log, RotationKeepsThisRunAndThePreviousOne) {
  TempDir dir;
  const std::filesystem::path file = dir.Path() / "debug.log";
  for (const char* run : {"run 1", "run 2", "run 3"}) {
    Log::RotateFile(file);
    Log log;
    ASSERT_TRUE(log.AddFile(file));
    log.Write(run);
  }
  EXPECT_EQ(ReadText(file), "run 3\n");
  EXPECT_EQ(ReadText(dir.Path() / "debug.log.1"), "run 2\n");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "debug.log.2"));

  std::ofstream(file, std::ios::trunc) << std::string(950, 'y') << '\n';
  Log appending;
  ASSERT_TRUE(appending.AddFile(file, 1000));
  appending.Write(std::string(100, 'z'));
  EXPECT_LE(std::filesystem::file_size(file), 1000u);
}

}  // namespace
}  // namespace rl::test
