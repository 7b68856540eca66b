/*
 * Checks how services write JSON event lines to the test's data folder and look up settings there.
 * Most tests build an engine in its own data folder, call a service obtained from it, then read
 * the file back or capture the log. Two go below the services: one compares built lines byte for
 * byte with the JSON library's output, the other appends straight to a capped file. Files are read
 * back while the engine is still alive, so an event has to be on disk when its call returns.
 */
#include "platform/services/LocalServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "platform/services/JsonLine.h"
#include "platform/services/Services.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

// A line that is not one complete JSON value makes parse throw and fails the test, so reading also
// checks the framing. A file that cannot be opened gives an empty list, which the callers' size
// checks catch.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(LocalServices, ProgressionEventsAreAppendedOnceTheAnalyticsServiceIsInitialised) {
  TestEngine t;
  AnalyticsService& analytics = Services::Of(*t.engine).Analytics();
  analytics.ProgressionEvent(ProgressionStatus::Start, "0.1.0", 1);  // too early: dropped
  analytics.Initialize();
  analytics.ProgressionEvent(ProgressionStatus::Start, "0.1.0", 7);
  analytics.ProgressionEvent(ProgressionStatus::Fail, "0.1.0", 7);
  analytics.ProgressionEvent(ProgressionStatus::Complete, "0.1.0", 8);

  // One initialize line plus three progression lines. The early event carries score 1, which none
  // of the expected lines has, so it can't pass for a later one.
  const auto lines = ReadLines(t.dataDir.Path() / Services::kAnalyticsFile);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["event"], "initialize");
  const std::pair<const char*, int> expected[] = {{"start", 7}, {"fail", 7}, {"complete", 8}};
  for (std::size_t i = 0; i < 3; ++i) {
    const nlohmann::json& line = lines[i + 1];
    EXPECT_EQ(line["event"], "progression");
    EXPECT_EQ(line["status"], expected[i].first);
    EXPECT_EQ(line["progression"], "0.1.0");
    EXPECT_EQ(line["score"], expected[i].second);
    EXPECT_EQ(line["utc"].get<std::string>().size(), 20u);  // yyyy-MM-ddTHH:mm:ssZ
  }
}

// Binary mode keeps line endings as they are on disk, so sizes and prefixes can be compared byte
// for byte.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The event files were written by the JSON library; the lines built in place must be the same
// bytes, whatever a name holds.
TEST(LocalServices, EventLinesAreTheBytesTheJsonLibraryWrites) {
  // The text with a nul inside needs its explicit length of 5; built from the bare literal it
  // would end after "nul".
  std::vector<std::string> texts = {"",
                                    "0.1.0",
                                    "quote \" and back\\slash",
                                    "\b\f\n\r\t",
                                    std::string("nul\0x", 5),
                                    "\x01\x1f\x7f",
                                    "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x91",
                                    "\xc3",
                                    "\xc3(",
                                    "\xe2\x82",
                                    "\xe2\x82(",
                                    "\xf0\x9f\x9a",
                                    "\x80",
                                    "\xbf\xbf",
                                    "\xc0\xaf",
                                    "\xc1\xbf",
                                    "\xe0\x80\xaf",
                                    "\xed\xa0\x80",
                                    "\xf0\x80\x80\xaf",
                                    "\xf4\x90\x80\x80",
                                    "\xf5\x80",
                                    "\xff\xfe",
                                    "a\xe2\x82\xac\xe2\x82"};
  // The fixed seed makes a failing text come up again on the next run.
  std::mt19937 random(16);
  std::uniform_int_distribution<int> length(0, 12);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 2000; ++i) {
    std::string text(static_cast<std::size_t>(length(random)), '\0');
    for (char& c : text) c = static_cast<char>(byte(random));
    texts.push_back(text);
  }
  // One object serves every text, so Begin has to clear what the previous line left behind.
  JsonLine line;
  for (const std::string& text : texts) {
    // The library keeps object keys sorted, so the Field calls below must come in alphabetical
    // order to match.
    nlohmann::json expected;
    expected["name"] = text;
    expected["score"] = -42;
    line.Begin().Field("name", text).Field("score", -42).End();
    // The replace handler substitutes invalid UTF-8 where the default would throw. For the same
    // reason a failure prints the text as a list of byte values, not as a string.
    ASSERT_EQ(line.Text(), expected.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
        << nlohmann::json(std::vector<std::uint8_t>(text.begin(), text.end())).dump();
  }
}

// Failing a level writes its event in the middle of play: once the line has been written, the
// next allocates nothing, and the file holds what it always held.
TEST(LocalServices, AProgressionEventAllocatesNothingOnceWarmAndWritesTheSameLine) {
  TestEngine t;
  AnalyticsService& analytics = Services::Of(*t.engine).Analytics();
  analytics.Initialize();
  // Warms up whatever the write path keeps. The measured event differs only in its status, and
  // "fail" is shorter than "start", so it needs no more room.
  analytics.ProgressionEvent(ProgressionStatus::Start, "0.1.0", 6);
  const std::filesystem::path file = t.dataDir.Path() / Services::kAnalyticsFile;
  const std::string before = ReadText(file);

  // Read after ReadText, whose own allocations would otherwise be counted.
  const long allocations = AllocationCount();
  analytics.ProgressionEvent(ProgressionStatus::Fail, "0.1.0", 6);
  EXPECT_EQ(AllocationCount() - allocations, 0);

  const std::string text = ReadText(file);
  ASSERT_EQ(text.substr(0, before.size()), before);  // appended, nothing before it touched
  const std::string added = text.substr(before.size());
  ASSERT_FALSE(added.empty());
  ASSERT_EQ(added.back(), '\n');
  nlohmann::json expected;  // the line as the library wrote it
  expected["event"] = "progression";
  expected["status"] = "fail";
  expected["progression"] = "0.1.0";
  expected["score"] = 6;
  // The time can't be known beforehand, so it is taken from the line itself; the comparison still
  // covers its place and the bytes around it.
  expected["utc"] = nlohmann::json::parse(added)["utc"];
  EXPECT_EQ(added, expected.dump() + "\n");
}

TEST(LocalServices, SocialReportsInitialisationOnceAndEveryActivation) {
  TestEngine t;
  SocialService& social = Services::Of(*t.engine).Social();
  int completions = 0;
  social.Initialize([&] { ++completions; });
  social.Initialize([&] { ++completions; });
  social.ActivateApp();
  // Both calls report completion, without a frame being run, though only the first writes a line.
  EXPECT_EQ(completions, 2);
  const auto lines = ReadLines(t.dataDir.Path() / Services::kSocialFile);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "initialize");
  EXPECT_EQ(lines[1]["event"], "activate_app");
}

TEST(LocalServices, AnUnwritableFileIsReportedOnceAndTheGameGoesOn) {
  TestEngine t;
  // A folder in the file's place cannot be appended to, whoever runs the test.
  std::filesystem::create_directory(t.dataDir.Path() / Services::kAnalyticsFile);
  LogCapture log(t.engine->GetLog());
  AnalyticsService& analytics = Services::Of(*t.engine).Analytics();
  analytics.Initialize();
  analytics.ProgressionEvent(ProgressionStatus::Start, "0.1.0", 1);
  // Both the initialize line and the event fail to be written, yet only one message appears.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("analytics.jsonl: cannot append"), std::string::npos);
}

// In the browser the event files sit in the stored folder and count against its quota: each
// moves aside at its cap, so a device keeps at most the current file and the one before.
TEST(LocalServices, EventFilesMoveAsideAtTheirCap) {
  TempDir dir;
  const std::filesystem::path file = dir.Path() / "social.jsonl";
  JsonLinesFile lines(file, nullptr, 1000);
  const std::string event = R"({"event":"activate_app","utc":"2026-01-01T00:00:00Z"})";
  // An event is 53 characters, 54 with its newline, so 18 lines (972 bytes) fit under the cap of
  // 1000. A hundred events therefore fill the file several times over, and each move must replace
  // the older file for only two to remain.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(lines.Append(event));
  EXPECT_LE(std::filesystem::file_size(file), 1000u);
  EXPECT_LE(std::filesystem::file_size(dir.Path() / "social.jsonl.1"), 1000u);
  EXPECT_GT(std::filesystem::file_size(dir.Path() / "social.jsonl.1"), 900u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
  for (const auto& line : ReadLines(file)) EXPECT_EQ(line["event"], "activate_app");
}

TEST(LocalServices, SettingsComeFromTheEnvironmentThenTheSettingsFile) {
  TestEngine t;
  Services& services = Services::Of(*t.engine);
  const char* name = "RL_TEST_SERVICE_SETTING";
  ::unsetenv(name);
  // Neither source exists yet. The file written next must still be found, so this miss may not be
  // remembered.
  EXPECT_FALSE(services.Setting(name));

  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // lookup.
  std::ofstream(t.dataDir.Path() / Services::kSettingsFile)
      << R"({"RL_TEST_SERVICE_SETTING": "from-file"})";
  auto fromFile = services.Setting(name);
  ASSERT_TRUE(fromFile);
  EXPECT_EQ(fromFile->value, "from-file");
  EXPECT_EQ(fromFile->source, (t.dataDir.Path() / Services::kSettingsFile).string());

  ::setenv(name, "from-env", 1);
  // The file still holds its value, so this shows the environment winning. The variable is removed
  // before the assertions, as a failing ASSERT leaves the test at once and would leave it set for
  // later ones.
  auto fromEnv = services.Setting(name);
  ::unsetenv(name);
  ASSERT_TRUE(fromEnv);
  EXPECT_EQ(fromEnv->value, "from-env");
  EXPECT_EQ(fromEnv->source, std::string("environment variable ") + name);
}

TEST(LocalServices, ABadSettingsFileIsNamedWithoutItsContent) {
  TestEngine t;
  Services& services = Services::Of(*t.engine);
  const std::filesystem::path file = t.dataDir.Path() / Services::kSettingsFile;
  const std::pair<const char*, const char*> cases[] = {
      {R"({"SECRET_SETTING": "abc123", )", "not valid JSON"},
      {R"(["SECRET_SETTING"])", "expected an object of settings"},
      {R"({"SECRET_SETTING": 12345})", "field \"SECRET_SETTING\": expected a string"}};
  for (const auto& [text, problem] : cases) {
    std::ofstream(file, std::ios::trunc) << text;
    // A fresh capture for each text, so the count covers that case alone.
    LogCapture log(t.engine->GetLog());
    EXPECT_FALSE(services.Setting("SECRET_SETTING"));
    ASSERT_EQ(log.lines.size(), 1u) << text;
    // Comparing the whole message shows that no value leaks into it: the field's name may appear,
    // but not abc123 or 12345.
    EXPECT_EQ(log.lines[0], file.string() + ": " + problem);
  }
}

}  // namespace
}  // namespace rl::test
