/*
 * Tests the JSON input scripts that replay pointer, key and pause events into the engine at given
 * frames. One group parses text into an InputScript, writes it back and parses it again, and
 * checks that bad text, numbers, sizes and failed saves are reported through errors that say where
 * the trouble is. The other group hands a script to an InputScriptPlayer, calls ApplyFrame before
 * running each engine frame, and reads the outcome from Input and the engine. Those player tests
 * share a fixture with one button at a known place on a 540 by 960 screen.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/AssetError.h"
#include "platform/core/Scene.h"
#include "platform/host/InputScript.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RegisterUi.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

TEST(InputScriptTest, ReadsEveryKindOfEventAndWritesTheSame) {
  // The second and third events leave out the device and share or follow the first one's frame, so
  // this text also covers the default device and two events on one frame.
  const std::string text = R"({"version": 1, "screen": [270, 480], "events": [
    {"frame": 2, "type": "pointerDown", "position": [10, 20], "device": "touch", "finger": 1},
    {"frame": 2, "type": "pointerMove", "position": [11, 21]},
    {"frame": 3, "type": "pointerUp", "position": [12, 22]},
    {"frame": 4, "type": "tap", "element": "RestartButton"},
    {"frame": 5, "type": "keyDown", "key": "Space"}, {"frame": 6, "type": "keyUp", "key": "Escape"},
    {"frame": 7, "type": "pause"}, {"frame": 9, "type": "resume"}]})";
  const InputScript script = InputScript::Parse(text, "demo.json");
  EXPECT_EQ(script.screenSize, Vec2(270, 480));
  ASSERT_EQ(script.events.size(), 8u);
  EXPECT_EQ(script.events[0].device, ScriptEvent::Device::Touch);
  EXPECT_EQ(script.events[0].finger, 1);
  // With no device in the text an event is a mouse event, even right after a touch event: nothing
  // carries over from the event before.
  EXPECT_EQ(script.events[1].device, ScriptEvent::Device::Mouse);
  EXPECT_EQ(script.events[3].element, "RestartButton");
  EXPECT_EQ(script.events[5].key, Key::Escape);
  EXPECT_EQ(script.events[7].type, ScriptEvent::Type::Resume);

  const InputScript again = InputScript::Parse(script.ToJson(), "again.json");
  // The loop below indexes both lists with one counter, so a difference in length has to end the
  // test here.
  ASSERT_EQ(again.events.size(), script.events.size());
  for (std::size_t i = 0; i < again.events.size(); ++i) {
    EXPECT_EQ(again.events[i].frame, script.events[i].frame);
    EXPECT_EQ(again.events[i].type, script.events[i].type);
    EXPECT_EQ(again.events[i].position, script.events[i].position);
    EXPECT_EQ(again.events[i].device, script.events[i].device);
    EXPECT_EQ(again.events[i].element, script.events[i].element);
  }
}

TEST(InputScriptTest, BadScriptsNameTheEventAndField) {
  // What a broken script must report: objectPath is the event, such as events[0], or empty for a
  // fault at the top level, and field is the key inside it.
  struct Case {
    const char* text;
    const char* objectPath;
    const char* field;
  };
  // Apart from the first and last, each text breaks one rule. Those two are not an object and not
  // complete JSON, so there is no field to name. Frames start at 1 and may not go back: 5 followed
  // by 4 is blamed on events[1], the later one. A bad list entry puts its index in the field, as
  // in frameSeconds[1].
  const Case cases[] = {
      {"[1, 2]", "", ""},
      {"{\"version\": 2, \"screen\": [1, 1], \"events\": []}", "", "version"},
      {"{\"version\": 1, \"events\": []}", "", "screen"},
      {"{\"version\": 1, \"screen\": [0, 10], \"events\": []}", "", "screen"},
      {"{\"version\": 1, \"screen\": [9, 16]}", "", "events"},
      {"{\"version\": 1, \"screen\": [9, 16], \"events\": [{\"type\": \"pause\"}]}", "events[0]",
       "frame"},
      {"{\"version\": 1, \"screen\": [9, 16], \"events\": [{\"frame\": 0, \"type\": \"pause\"}]}",
       "events[0]", "frame"},
      {"{\"version\": 1, \"screen\": [9, 16], \"events\": [{\"frame\": 5, \"type\": \"pause\"}, "
       "{\"frame\": 4, \"type\": \"resume\"}]}",
       "events[1]", "frame"},
      {"{\"version\": 1, \"screen\": [9, 16], \"events\": [{\"frame\": 1, \"type\": \"jump\"}]}",
       "events[0]", "type"},
      {"{\"version\": 1, \"screen\": [9, 16], \"events\": [{\"frame\": 1, \"type\": "
       "\"pointerDown\", \"position\": [1]}]}",
       "events[0]", "position"},
      {"{\"version\": 1, \"screen\": [9, 16], \"events\": [{\"frame\": 1, \"type\": "
       "\"pointerDown\", \"position\": [1, 2], \"device\": \"pen\"}]}",
       "events[0]", "device"},
      {"{\"version\": 1, \"screen\": [9, 16], \"events\": [{\"frame\": 1, \"type\": \"tap\"}]}",
       "events[0]", "element"},
      {"{\"version\": 1, \"screen\": [9, 16], \"events\": [{\"frame\": 1, \"type\": \"keyDown\", "
       "\"key\": \"F1\"}]}",
       "events[0]", "key"},
      {"{\"version\": 1, \"screen\": [9, 16], \"events\": [], \"frameSeconds\": [0.016, 0]}", "",
       "frameSeconds[1]"},
      {"{\"version\": 1, \"screen\": [9, 16], \"events\": [], \"frameSeconds\": 0.016}", "",
       "frameSeconds"},
      {"{\"version\": 1, \"screen\": [9, 16], \"events\": [], \"wallClock\": \"today\"}", "",
       "wallClock"},
      {"{\"version\": 1, \"screen\": [9, 16], \"events\": [], \"seed\": -1}", "", "seed"},
      {"{\"version\": 1, \"screen\": [9, 16], \"events\": [], \"seed\": 1.5}", "", "seed"},
      {"{\"version\": 1, \"screen\": [9, 16], \"events\": [], \"seed\": \"7\"}", "", "seed"},
      {"{\"version\": 1, \"screen\": [9, 16], \"events\": [", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      InputScript::Parse(c.text, "bad.json");
      // Reached only when Parse accepted the bad text. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "expected an AssetError";
    } catch (const AssetError& e) {
      EXPECT_EQ(e.file, "bad.json");
      EXPECT_EQ(e.objectPath, c.objectPath);
      EXPECT_EQ(e.field, c.field);
    }
  }
  // A file that cannot be opened gives the same exception type as bad contents, so a caller needs
  // one handler for both.
  EXPECT_THROW(InputScript::Load("/nonexistent/script.json"), AssetError);
}

// Numbers past what a replay can use: a frame that would never come (or overflow when a tap's
// release is scheduled after it), a date past the engine's clock, and a number no double holds.
TEST(InputScriptTest, FramesDatesAndNumbersOutOfRangeAreRefusedWithTheValue) {
  struct Case {
    // An owned string, because several texts are joined at run time and a bare pointer to them
    // would dangle.
    std::string text;
    const char* objectPath;
    const char* field;
    const char* problem;
  };
  // The frame is spliced in as raw digits, so a case can hold a number that no 64-bit integer type
  // in the test could carry.
  const auto event = [](const std::string& frame) {
    return R"({"version": 1, "screen": [9, 16], "events": [{"frame": )" + frame +
           R"(, "type": "tap", "element": "Start"}]})";
  };
  // Several values would pass if narrowed first. 4294967297 is 2^32 + 1, which cut to 32 bits is
  // 1, the supported version; 18446744073709551615 read as a signed 64-bit number is -1. The
  // messages must therefore quote the number as written. 1e300 fits a double but not a float,
  // while 1e400 fits neither.
  const Case cases[] = {
      {event("1000000000000"), "events[0]", "frame", "1000000000000 is outside 1 to 5184000"},
      {event("9223372036854775807"), "events[0]", "frame", "9223372036854775807 is outside"},
      {event("18446744073709551615"), "events[0]", "frame", "18446744073709551615 is outside"},
      {R"({"version": 1, "screen": [9, 16], "events": [], "wallClock": 9300000000})", "",
       "wallClock", "9300000000 is outside 0 to 7258118400"},
      {R"({"version": 1, "screen": [9, 16], "events": [], "frameSeconds": [1e400]})", "", "",
       "not valid JSON"},
      {R"({"version": 1, "screen": [9, 1e300], "events": []})", "", "screen", "too large"},
      {R"({"version": 4294967297, "screen": [9, 16], "events": []})", "", "version",
       "unsupported version 4294967297"},
      {std::string(200, '[') + std::string(200, ']'), "", "", "nest more than 128 deep"},
  };
  for (const Case& c : cases) {
    // Shortened because the nested case alone is 400 brackets long.
    SCOPED_TRACE(c.text.substr(0, 120));
    try {
      InputScript::Parse(c.text, "bad.json");
      ADD_FAILURE() << "expected an AssetError";
    } catch (const AssetError& e) {
      EXPECT_EQ(e.file, "bad.json");
      EXPECT_EQ(e.objectPath, c.objectPath);
      EXPECT_EQ(e.field, c.field);
      // Only a part of the message is matched, so a case can leave out wording it does not depend
      // on.
      EXPECT_NE(e.problem.find(c.problem), std::string::npos) << e.what();
    }
  }
}

TEST(InputScriptTest, TheSeedIsKeptWhenGivenAndAbsentWhenNot) {
  const std::string bare = R"({"version": 1, "screen": [9, 16], "events": []})";
  InputScript script = InputScript::Parse(bare, "bare.json");
  EXPECT_FALSE(script.seed.has_value()) << "older scripts replay with the replay's own seed";
  // An absent seed must be left out of the written JSON too; writing 0 would come back as a given
  // seed.
  EXPECT_FALSE(InputScript::Parse(script.ToJson(), "again.json").seed.has_value());
  // The largest seed there is comes back whole.
  script.seed = 18446744073709551615ull;
  // 2^64 - 1 needs all 64 bits. Passing through a double would round it to 2^64, and a signed
  // integer could not hold it.
  EXPECT_EQ(InputScript::Parse(script.ToJson(), "again.json").seed, script.seed);
}

// A script larger than any session records is refused by its size, unread: reading takes about a
// dozen times the file's size, so a stray 100 MB file would take more than a gigabyte.
TEST(InputScriptTest, AScriptTooLargeIsRefusedUnread) {
  TempDir dir;
  const std::filesystem::path file = dir.Path() / "huge.json";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // file is resized.
  std::ofstream(file) << R"({"version": 1, "events": [)";
  // One byte past the limit, the smallest size that must be refused.
  std::filesystem::resize_file(file, InputScript::kMaxFileBytes + 1);  // sparse: no disk used
  try {
    InputScript::Load(file);
    ADD_FAILURE() << "loaded";
  } catch (const AssetError& e) {
    // The whole message is compared. The contents are not valid JSON either, so an error about
    // syntax would show that the file had been read.
    EXPECT_EQ(std::string(e.what()), file.string() + ": the file is " +
                                         std::to_string(InputScript::kMaxFileBytes + 1) +
                                         " bytes, more than the 32 MiB it may hold");
  }
}

TEST(InputScriptTest, FailedSaveKeepsThePreviousFile) {
  TempDir dir;
  InputScript script;
  // An event with nothing set is valid as it stands: it saves and loads back.
  script.events.push_back(ScriptEvent{});
  const auto file = dir.Path() / "session.json";
  ASSERT_TRUE(script.Save(file));
  EXPECT_EQ(InputScript::Load(file).events.size(), 1u);
  // A folder where the temporary file would go makes the write fail.
  std::filesystem::create_directories(dir.Path() / "session.json.part");
  // The second event tells the versions apart: a count of 1 on loading means the old file
  // survived, 2 that it was replaced.
  script.events.push_back(ScriptEvent{});
  std::string error;
  EXPECT_FALSE(script.Save(file, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(InputScript::Load(file).events.size(), 1u);
}

// An engine with a single button for the player to find by name. Anchors and pivot are at zero and
// the canvas's reference size equals the screen, so units are pixels: the button spans x 100 to
// 150 and y 200 to 220, with its centre at (125, 210).
struct PlayerFixture {
  PlayerFixture() {
    RegisterUiBehaviours(t.engine->Registry());
    t.engine->GetSystem<Input>().SetScreenSize(Vec2(540, 960));
    Scene& scene = t.NewScene();
    SceneObject& canvas = scene.CreateObject("Canvas");
    auto& c = canvas.AddComponent<Canvas>();
    c.referenceResolution = Vec2(540, 960);
    SceneObject& button = scene.CreateObject("RestartButton", &canvas);
    auto& rect = button.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = Vec2(0.0f);
    rect.pivot = Vec2(0.0f);
    rect.anchoredPosition = Vec2(100, 200);
    rect.size = Vec2(50, 20);
    button.AddComponent<Image>();
  }
  Input& GetInput() { return t.engine->GetSystem<Input>(); }
  TestEngine t;
};

TEST(InputScriptPlayerTest, TapPressesTheNamedElementAndReleasesNextFrame) {
  PlayerFixture f;
  InputScript script;
  // Half the live screen on purpose. A tap takes its position from the element as laid out, so
  // this size must not scale it to (250, 420).
  script.screenSize = Vec2(270, 480);
  ScriptEvent tap;
  tap.frame = 2;
  tap.type = ScriptEvent::Type::Tap;
  tap.element = "RestartButton";
  script.events.push_back(tap);
  InputScriptPlayer player(script, "taps.json");
  // The press is on frame 2 and its release one frame later, so the player is not done until frame
  // 3.
  EXPECT_EQ(player.LastFrame(), 3);
  // The checks inside the loop run only when a press or release is seen; these flags catch the
  // case where none comes.
  bool sawDown = false, sawUp = false;
  // Runs one frame before the press and one after the release, so an event at the wrong time is
  // seen as well.
  for (std::int64_t frame = 1; frame <= 4; ++frame) {
    // Events go in before the frame runs, so that same frame's input shows them.
    player.ApplyFrame(*f.t.engine, frame, Vec2(540, 960));
    f.t.Frames(1);
    if (f.GetInput().GetMouseButtonDown(0)) {
      EXPECT_EQ(frame, 2);
      EXPECT_EQ(f.GetInput().MousePosition(), Vec2(125, 210)) << "the element's centre";
      sawDown = true;
    }
    if (f.GetInput().GetMouseButtonUp(0)) {
      EXPECT_EQ(frame, 3);
      sawUp = true;
    }
  }
  EXPECT_TRUE(sawDown);
  EXPECT_TRUE(sawUp);
}

TEST(InputScriptPlayerTest, PositionsScaleToTheScreenAndPauseReachesTheEngine) {
  PlayerFixture f;
  InputScript script;
  script.screenSize = Vec2(270, 480);
  ScriptEvent down;
  down.type = ScriptEvent::Type::PointerDown;
  down.device = ScriptEvent::Device::Touch;
  down.position = Vec2(10, 20);
  ScriptEvent pause;
  pause.type = ScriptEvent::Type::Pause;
  // Neither event sets a frame, and both take effect in the single ApplyFrame call for frame 1.
  script.events = {down, pause};
  InputScriptPlayer player(script, "s.json");
  player.ApplyFrame(*f.t.engine, 1, Vec2(540, 960));
  // Checked before any frame has run: ApplyFrame itself pauses the engine.
  EXPECT_TRUE(f.t.engine->ApplicationPaused());
  f.t.Frames(1);
  ASSERT_EQ(f.GetInput().TouchCount(), 1);
  // Recorded at 270 by 480 and played at 540 by 960, both axes double: (10, 20) becomes (20, 40).
  EXPECT_EQ(f.GetInput().Touches()[0].position, Vec2(20, 40));
  EXPECT_TRUE(f.GetInput().GetMouseButtonDown(0)) << "touch 0 is also the mouse";
}

TEST(InputScriptPlayerTest, TapOnAMissingElementNamesIt) {
  PlayerFixture f;
  InputScript script;
  ScriptEvent tap;
  tap.frame = 1;
  tap.type = ScriptEvent::Type::Tap;
  tap.element = "NextLevelButton";
  script.events.push_back(tap);
  InputScriptPlayer player(script, "demo.json");
  try {
    player.ApplyFrame(*f.t.engine, 1, Vec2(540, 960));
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    // The message has to carry the script's name, the frame and, below, the element, which is
    // enough to find the faulty event in the script.
    EXPECT_NE(std::string(e.what()).find("demo.json: frame 1"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("NextLevelButton"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace rl::test
