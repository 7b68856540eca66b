// Copies of the real game, as separate processes, on one data folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/FileBytes.h"
#include "tests/support/TestEngine.h"

extern char** environ;

namespace rl::test {
namespace {

/// Starts the game headless on `data` for `frames` frames, its output going to `out`.
pid_t StartGame(const std::filesystem::path& data, int frames, const std::filesystem::path& out) {
  std::vector<std::string> args = {
      RL_GAME_EXECUTABLE, "--headless",           "--size",     "36x64",
      "--frames",         std::to_string(frames), "--data-dir", data.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

int WaitFor(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first copy holds the folder for as long as it runs; a second one started meanwhile plays,
// says the folder is in use and saves nothing, so the first one's progress file and log stay
// whole.
TEST(DataFolder, ASecondCopyOfTheGameOnTheFolderPlaysWithoutSaving) {
  TempDir data;
  TempDir out;
  const pid_t first = StartGame(data.Path(), 1'000'000, out.Path() / "first.txt");
  ASSERT_GT(first, 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (ReadText(out.Path() / "first.txt").find("Game Saved") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const std::string saved = ReadText(data.Path() / "appdata.save");

  const pid_t second = StartGame(data.Path(), 200, out.Path() / "second.txt");
  ASSERT_GT(second, 0);
  const int secondExit = WaitFor(second);
  ::kill(first, SIGTERM);
  WaitFor(first);

  const std::string log = ReadText(out.Path() / "second.txt");
  EXPECT_EQ(secondExit, 0) << log;
  EXPECT_NE(log.find(data.Path().string() +
                     ": the data folder is in use by another copy of the game; this copy plays "
                     "without saving"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Game Loaded"), std::string::npos) << "it still reads the player's progress";
  EXPECT_EQ(log.find("Game Saved"), std::string::npos) << log;
  EXPECT_EQ(saved.size(), 174u);
  EXPECT_EQ(ReadText(data.Path() / "appdata.save"), saved);

  // The second copy left the first one's log where it was; the next copy on the free folder
  // keeps that log beside its own.
  const std::string kept = ReadText(data.Path() / "debug.log");
  EXPECT_NE(kept.find("Game Saved"), std::string::npos) << "the first copy's log was moved away";
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "debug.log.1"));
  const pid_t third = StartGame(data.Path(), 60, out.Path() / "third.txt");
  ASSERT_GT(third, 0);
  EXPECT_EQ(WaitFor(third), 0);
  EXPECT_EQ(ReadText(data.Path() / "debug.log.1"), kept);
  EXPECT_NE(ReadText(data.Path() / "debug.log"), kept);
}

/// Waits until `file` holds `text` from `from` on (or a minute has passed); where it starts.
std::size_t WaitForText(const std::filesystem::path& file, const std::string& text,
                        std::size_t from = 0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::size_t at = std::string::npos;
  while ((at = ReadText(file).find(text, from)) == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return at;
}

// A second copy used to keep not saving after the first had quit, so every win it played was
// lost. Once the first quits it takes the folder over and saves.
TEST(DataFolder, ASecondCopySavesOnceTheFirstHasQuit) {
  TempDir data;
  TempDir out;
  const std::filesystem::path firstOut = out.Path() / "first.txt";
  const std::filesystem::path secondOut = out.Path() / "second.txt";
  const pid_t first = StartGame(data.Path(), 1'000'000, firstOut);
  ASSERT_GT(first, 0);
  ASSERT_NE(WaitForText(firstOut, "Game Saved"), std::string::npos) << ReadText(firstOut);
  const pid_t second = StartGame(data.Path(), 1'000'000, secondOut);
  ASSERT_GT(second, 0);
  const std::size_t refused = WaitForText(secondOut, "this copy plays without saving");
  ::kill(first, SIGTERM);
  WaitFor(first);
  const std::size_t takenOver =
      WaitForText(secondOut, data.Path().string() + ": this copy now holds the data folder");
  const std::size_t saved = WaitForText(secondOut, "Game Saved", takenOver);
  ::kill(second, SIGTERM);
  WaitFor(second);

  const std::string log = ReadText(secondOut);
  EXPECT_NE(refused, std::string::npos) << log;
  ASSERT_NE(takenOver, std::string::npos) << log;
  EXPECT_LT(log.find("Game Saved"), log.npos);
  EXPECT_EQ(log.find("Game Saved"), saved) << "no save before the folder was free";
  EXPECT_EQ(std::filesystem::file_size(data.Path() / "appdata.save"), 174u);
}

}  // namespace
}  // namespace rl::test
