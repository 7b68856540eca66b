#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "GameApp.h"
#include "Options.h"
#include "platform/audio/Signal.h"
#include "platform/audio/WavFile.h"
#include "platform/host/InputScript.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

using app::Options;
using app::ParseOptions;

TEST(OptionsTest, ReadsTheWholeOptionList) {
  const Options o = ParseOptions(
      {"--headless", "--size",       "270x480", "--frames",           "90",      "--dt",
       "0.02",       "--seed",       "7",       "--replay",           "in.json", "--record",
       "out.json",   "--screenshot", "end.png", "--screenshot-every", "30",      "--screenshot-dir",
       "shots",      "--data-dir",   "d",       "--audio-out",        "mix.wav", "--render-scale",
       "0.6"});
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.width, 270);
  EXPECT_EQ(o.height, 480);
  EXPECT_EQ(o.frames, 90);
  EXPECT_FLOAT_EQ(*o.dt, 0.02f);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(*o.replay, "in.json");
  EXPECT_EQ(*o.record, "out.json");
  EXPECT_EQ(*o.screenshot, "end.png");
  EXPECT_EQ(o.screenshotEvery, 30);
  EXPECT_EQ(*o.screenshotDir, "shots");
  EXPECT_FLOAT_EQ(o.renderScale, 0.6f);
  EXPECT_EQ(*o.audioOut, "mix.wav");
  EXPECT_DOUBLE_EQ(*ParseOptions({"--seconds", "2.5"}).seconds, 2.5);
  EXPECT_TRUE(ParseOptions({"--help"}).help);
  EXPECT_TRUE(ParseOptions({"--check-assets"}).checkAssets);
  const Options defaults = ParseOptions({});
  EXPECT_FALSE(defaults.headless);
  EXPECT_FLOAT_EQ(defaults.renderScale, 1.0f);
  EXPECT_EQ(defaults.width * 16, defaults.height * 9) << "portrait 9:16";
}

TEST(OptionsTest, ErrorsNameTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* option;
  };
  const Case cases[] = {
      {{"--frames"}, "--frames"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "12x"}, "--frames"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--seconds", "nan"}, "--seconds"},
      {{"--frames", "5", "--seconds", "1"}, "--seconds"},
      {{"--dt", "0"}, "--dt"},
      {{"--dt", "2"}, "--dt"},
      {{"--render-scale", "0.2"}, "--render-scale"},
      {{"--render-scale", "1.5"}, "--render-scale"},
      {{"--render-scale", "nan"}, "--render-scale"},
      {{"--size", "540"}, "--size"},
      {{"--size", "0x960"}, "--size"},
      {{"--size", "540x960x2"}, "--size"},
      {{"--seed", "-3"}, "--seed"},
      {{"--screenshot-every", "10"}, "--screenshot-every"},
      {{"--screenshot-every", "0", "--screenshot-dir", "d"}, "--screenshot-every"},
      {{"--screenshot-dir", "d"}, "--screenshot-dir"},
      {{"--replay", "a.json", "--record", "a.json"}, "--record"},
      {{"--scene", ""}, "--scene"},
      {{"--fullscreen"}, "--fullscreen"},
      {{"--audio-out", "mix.wav"}, "--audio-out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    try {
      ParseOptions(c.args);
      ADD_FAILURE() << "expected an error";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.option, 0), 0u) << e.what();
    }
  }
}

/// One headless run of the real game, its log lines collected.
struct GameRun {
  app::RunResult result;
  std::vector<std::string> log;
};

/// Runs with the data folder the options name, or none.
GameRun RunHeadlessWithFolderAsGiven(Options options) {
  options.headless = true;
  GameRun run;
  app::RunHooks hooks;
  hooks.printToStandardOutput = false;
  hooks.logLine = [&](std::string_view line) { run.log.emplace_back(line); };
  run.result = app::RunGame(options, hooks);
  return run;
}

/// `prepare` may put files in the fresh data folder before the run.
GameRun RunHeadless(Options options,
                    const std::function<void(const std::filesystem::path&)>& prepare = {}) {
  TempDir data;  // a fresh progress file each time, so both runs start alike
  if (prepare) prepare(data.Path());
  options.dataDir = data.Path();
  return RunHeadlessWithFolderAsGiven(std::move(options));
}

/// The seed a run's log names, or nothing when no line names one.
std::optional<std::uint64_t> LoggedSeed(const GameRun& run) {
  for (const std::string& line : run.log) {
    if (line.starts_with("Random seed ")) return std::stoull(line.substr(12));
  }
  return std::nullopt;
}

// Without --seed a launch draws its seed from the clock, so launches past the last numbered
// level play different templates; the seed is logged and recorded, and a replay keeps it.
TEST(SeedTest, ALaunchSeedsFromTheClockAndItsRecordingReplaysWithThatSeed) {
  TempDir dir;
  Options options;
  options.width = 64;
  options.height = 112;
  options.frames = 3;
  options.record = dir.Path() / "first.json";
  const GameRun first = RunHeadless(options);
  options.record = dir.Path() / "second.json";
  const GameRun second = RunHeadless(options);
  ASSERT_EQ(first.result.exitCode, 0) << first.result.error;
  ASSERT_TRUE(LoggedSeed(first) && LoggedSeed(second)) << "the seed is in the debug log";
  EXPECT_NE(*LoggedSeed(first), *LoggedSeed(second)) << "two launches, two seeds";
  EXPECT_EQ(InputScript::Load(dir.Path() / "first.json").seed, LoggedSeed(first));

  // Scripts recorded before they carried a seed replay with --seed, else 0, as they always did.
  const auto old = dir.Path() / "old.json";
  std::ofstream(old) << R"({"version": 1, "screen": [540, 960], "events": []})";
  struct Case {
    std::filesystem::path script;
    std::optional<std::uint64_t> seedOption;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {dir.Path() / "first.json", std::nullopt, *LoggedSeed(first)},
      {dir.Path() / "first.json", 5, *LoggedSeed(first)},
      {old, 5, 5},
      {old, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.filename().string() + " --seed " +
                 (c.seedOption ? std::to_string(*c.seedOption) : "none"));
    Options replay;
    replay.width = 64;
    replay.height = 112;
    replay.frames = 3;
    replay.replay = c.script;
    replay.seed = c.seedOption;
    const GameRun run = RunHeadless(replay);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.error;
    EXPECT_EQ(LoggedSeed(run), c.expected);
  }
}

/// Points the player's own data folder somewhere for the life of the object.
class PlayerDataFolder {
 public:
  PlayerDataFolder() {
    if (const char* old = std::getenv("RESCUE_LINE_DATA_DIR")) previous_ = old;
    setenv("RESCUE_LINE_DATA_DIR", dir_.Path().c_str(), 1);
  }
  ~PlayerDataFolder() {
    if (previous_) {
      setenv("RESCUE_LINE_DATA_DIR", previous_->c_str(), 1);
    } else {
      unsetenv("RESCUE_LINE_DATA_DIR");
    }
  }
  const std::filesystem::path& Path() const { return dir_.Path(); }

 private:
  TempDir dir_;
  std::optional<std::string> previous_;
};

// A replay pins its own date and plays its own levels: they must not reach the player's save.
TEST(ReplayTest, WithoutADataFolderAReplayLeavesThePlayersProgressAlone) {
  PlayerDataFolder player;
  Options options;
  options.width = 64;
  options.height = 112;
  options.frames = 260;  // past the boot scene, so the game has loaded and saved progress
  options.replay = std::filesystem::path(RL_TEST_DATA_DIR) / "bend-right-level1.json";
  const GameRun run = RunHeadlessWithFolderAsGiven(options);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.error;
  EXPECT_TRUE(std::filesystem::is_empty(player.Path())) << "nothing written to the player's folder";
  ASSERT_FALSE(run.log.empty());
  const std::string prefix = "Replay on a fresh data folder ";
  ASSERT_TRUE(run.log.front().starts_with(prefix)) << run.log.front();
  const std::string rest = run.log.front().substr(prefix.size());
  const std::filesystem::path fresh = rest.substr(0, rest.find(" ("));
  EXPECT_NE(std::find(run.log.begin(), run.log.end(), "Game Saved"), run.log.end())
      << "the replay saved there instead";
  EXPECT_NE(std::find(run.log.begin(), run.log.end(), "No game saved!"), run.log.end())
      << "the replay started from no progress";
  EXPECT_FALSE(std::filesystem::exists(fresh)) << "the fresh folder is not left behind";

  // With a folder given, the replay uses it.
  TempDir given;
  options.dataDir = given.Path();
  const GameRun inGiven = RunHeadlessWithFolderAsGiven(options);
  ASSERT_EQ(inGiven.result.exitCode, 0) << inGiven.result.error;
  EXPECT_TRUE(std::filesystem::exists(given.Path() / "appdata.save"));
  EXPECT_FALSE(inGiven.log.front().starts_with(prefix));
}

TEST(ReplayTest, OneScriptTwiceGivesTheSameLogAndFinalHash) {
  TempDir dir;
  const auto script = dir.Path() / "drag.json";
  // 2026-01-01T00:00:00Z: the replay pins the wall clock, so even the registration date repeats.
  std::ofstream(script) << R"({"version": 1, "screen": [540, 960], "wallClock": 1767225600,
    "events": [
    {"frame": 150, "type": "pointerDown", "position": [270, 300], "device": "touch"},
    {"frame": 152, "type": "pointerMove", "position": [330, 300], "device": "touch"},
    {"frame": 154, "type": "pointerMove", "position": [400, 310], "device": "touch"},
    {"frame": 160, "type": "pointerUp", "position": [400, 310], "device": "touch"},
    {"frame": 170, "type": "keyDown", "key": "Space"},
    {"frame": 171, "type": "keyUp", "key": "Space"},
    {"frame": 180, "type": "pause"},
    {"frame": 190, "type": "resume"},
    {"frame": 200, "type": "pointerDown", "position": [100, 500]},
    {"frame": 201, "type": "pointerUp", "position": [100, 500]}]})";
  Options options;
  options.width = 108;  // a fifth of the script's screen: positions scale
  options.height = 192;
  options.frames = 260;
  options.seed = 11;
  options.replay = script;
  const GameRun first = RunHeadless(options);
  const GameRun second = RunHeadless(options);
  ASSERT_EQ(first.result.exitCode, 0) << first.result.error;
  ASSERT_EQ(second.result.exitCode, 0) << second.result.error;
  EXPECT_EQ(first.result.frames, 260);
  EXPECT_FALSE(first.log.empty());
  EXPECT_EQ(first.log, second.log);
  EXPECT_EQ(std::count_if(first.log.begin(), first.log.end(),
                          [](const std::string& line) {
                            return line.starts_with("EventLogger.reg_day=2026-01-01T00:00:0");
                          }),
            1);
  EXPECT_EQ(first.result.transformHash, second.result.transformHash);
}

// The whole game through a finger: a tap starts level 1, and once the close view is on, a
// quarter-screen drag towards the people bends the line through them and the release sends the
// hero; the level-complete panel's button then offers the next level. The same drag the other
// way leaves them to the ball.
TEST(ReplayTest, AFingerThatBendsTheLineThroughThePeopleWinsTheFirstLevel) {
  struct Case {
    const char* script;
    bool wins;
  };
  for (const Case& c :
       {Case{"bend-right-level1.json", true}, Case{"bend-left-level1.json", false}}) {
    SCOPED_TRACE(c.script);
    Options options;  // the script's own screen: bending follows pixels moved
    options.frames = 1300;
    options.replay = std::filesystem::path(RL_TEST_DATA_DIR) / c.script;
    const GameRun run = RunHeadless(options);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.error;
    const auto has = [&](const std::string& line) {
      return std::find(run.log.begin(), run.log.end(), line) != run.log.end();
    };
    EXPECT_TRUE(has("EventLogger.level_start=1"));
    EXPECT_EQ(has("EventLogger.level_complete=2"), c.wins);
    EXPECT_EQ(has("LoadNextLevelMenuButton"), c.wins) << "the level-complete panel's button";
    EXPECT_EQ(has("PlayerDie"), !c.wins);
  }
}

TEST(ReplayTest, BadScriptAndMissingElementFailTheRunWithTheirName) {
  TempDir dir;
  const auto bad = dir.Path() / "bad.json";
  std::ofstream(bad) << R"({"version": 1, "screen": [540, 960], "events": [{"frame": -2}]})";
  Options options;
  options.width = 64;
  options.height = 112;
  options.replay = bad;
  GameRun run = RunHeadless(options);
  EXPECT_EQ(run.result.exitCode, 1);
  EXPECT_NE(run.result.error.find("bad.json"), std::string::npos) << run.result.error;
  EXPECT_NE(run.result.error.find("frame"), std::string::npos) << run.result.error;

  // The run that failed still leaves its recording.
  const auto tap = dir.Path() / "tap.json";
  std::ofstream(tap) << R"({"version": 1, "screen": [540, 960], "events": [
    {"frame": 3, "type": "tap", "element": "NoSuchButton"}]})";
  options.replay = tap;
  options.record = dir.Path() / "failed-session.json";
  run = RunHeadless(options);
  EXPECT_EQ(run.result.exitCode, 1);
  EXPECT_NE(run.result.error.find("NoSuchButton"), std::string::npos) << run.result.error;
  EXPECT_EQ(InputScript::Load(dir.Path() / "failed-session.json").frameSeconds.size(), 2u)
      << "two frames ran before the tap on frame 3 failed";
}

TEST(ReplayTest, RecordingWritesAScriptThatReplays) {
  TempDir dir;
  Options options;
  options.width = 64;
  options.height = 112;
  options.frames = 5;
  options.record = dir.Path() / "session.json";
  options.screenshot = dir.Path() / "end.png";
  const GameRun run = RunHeadless(options);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.error;
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "end.png"));
  // Headless runs have no player, so the recording holds the screen and no events; it replays.
  const InputScript recorded = InputScript::Load(dir.Path() / "session.json");
  EXPECT_EQ(recorded.screenSize, Vec2(64, 112));
  EXPECT_TRUE(recorded.events.empty());
  options.record.reset();
  options.replay = dir.Path() / "session.json";
  EXPECT_EQ(RunHeadless(options).result.exitCode, 0);
}

// The winning level-1 session mixed by the real mixer: silence until the first tap, the accident
// and the run heard after it, nothing left rolling once the level is won; and with the player's
// sound switch off, silence throughout.
TEST(AudioOutTest, TheWinningSessionIsHeardFromTheFirstTapAndNotAtAllWithSoundOff) {
  constexpr double kSilentDb = -80.0;
  constexpr double kTapSeconds = 199.0 / 60.0;  // frame 200 of the script
  for (const bool soundOn : {true, false}) {
    SCOPED_TRACE(soundOn ? "sound on" : "sound off");
    TempDir out;
    Options options;
    options.frames = 1000;
    options.replay = std::filesystem::path(RL_TEST_DATA_DIR) / "bend-right-level1.json";
    options.audioOut = out.Path() / "mix.wav";
    const GameRun run = RunHeadless(options, [&](const std::filesystem::path& data) {
      if (!soundOn)
        std::ofstream(data / "settings.json") << R"({"sound": false, "vibration": true})";
    });
    ASSERT_EQ(run.result.exitCode, 0) << run.result.error;
    ASSERT_NE(std::find(run.log.begin(), run.log.end(), "EventLogger.level_complete=2"),
              run.log.end());
    std::string error;
    const auto wav = ReadWav(*options.audioOut, &error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->channels, 2);
    const Signal mix{wav->samples};
    EXPECT_NEAR(mix.Seconds(), 1000.0 / 60.0, 1e-3);
    EXPECT_LT(mix.RmsDb(0.0, kTapSeconds - 0.05), kSilentDb);
    if (soundOn) {
      EXPECT_GT(mix.RmsDb(kTapSeconds, kTapSeconds + 0.5), -35.0);
      EXPECT_LT(mix.RmsDb(13.0, 16.6), kSilentDb) << "the rolling stopped with the win";
    } else {
      EXPECT_LT(mix.RmsDb(0.0, mix.Seconds()), kSilentDb);
    }
  }
}

}  // namespace
}  // namespace rl::test
