/*
 * Runs the engine through FrameLoop with a fake window and checks when a run ends, what it writes,
 * and that a recorded session replays exactly. Each Tick polls the host for events, runs a frame
 * and presents it; a poll that returns false ends the run without another frame. Recording takes
 * both the host's events, with their frame numbers, and the frame times that the clock hands out,
 * since a replay needs both. Two further tests cover TransformHash, which the replay test uses to
 * compare final scenes, and clocks that must not count time spent on hold.
 */
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
#include "platform/host/FrameLoop.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptClock.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/Renderer.h"
#include "tests/support/TestEngine.h"

namespace rl::test {
namespace {

/// The headless host with a window's behaviour faked: events handed in by the test, and a
/// close that ends the run.
class FakeWindow final : public Host {
 public:
  // This size comes back in the checks on the screenshot and on the recorded screen size.
  FakeWindow() : real_(96, 160, 1) {}
  bool IsGles() const override { return true; }
  unsigned Framebuffer() const override { return real_.Framebuffer(); }
  Vec2 DrawableSize() const override { return real_.DrawableSize(); }
  // Appends the waiting events and clears them, so each is delivered once. Events still waiting
  // when the window closes are handed over along with the false.
  bool PollEvents(std::vector<ScriptEvent>& out) override {
    out.insert(out.end(), next.begin(), next.end());
    next.clear();
    return !closed;
  }
  void Present() override { ++presented; }
  RgbaImage Screenshot(Renderer& r) override { return real_.Screenshot(r); }
  std::string Description() const override { return "fake"; }

  std::vector<ScriptEvent> next;
  bool closed = false;
  int presented = 0;

 private:
  HeadlessHost real_;
};

struct LoopFixture {
  LoopFixture() {
    RendererConfig config;
    config.assetsDir = RL_ASSETS_DIR;
    renderer = &t.engine->GetSystem<Renderer>(config);
    Scene& scene = t.NewScene();
    scene.CreateObject("Camera").AddComponent<Camera>();
    SceneObject& box = scene.CreateObject("Box");
    box.GetTransform().SetPosition(Vec3(0, 0, 5));
    box.AddComponent<MeshRenderer>();
  }
  FakeWindow host;  // before the engine: the renderer's GL objects need its context
  TestEngine t;
  // Owned by the engine and valid as long as it is.
  Renderer* renderer = nullptr;
};

// With 6 frames and a picture every 2, the files are numbered 2, 4 and 6; the single screenshot
// file is written besides.
TEST(FrameLoopTest, StopsAfterTheFramesAndWritesScreenshots) {
  LoopFixture f;
  TempDir out;
  FrameLoopConfig config;
  config.frames = 6;
  config.screenshotEvery = 2;
  config.screenshotDir = out.Path() / "shots";
  config.screenshotFile = out.Path() / "last.png";
  FrameLoop loop(*f.t.engine, f.host, *f.renderer, config);
  int ticks = 0;
  while (loop.Tick()) ++ticks;
  loop.Finish();
  EXPECT_EQ(ticks, 5) << "the sixth tick runs the last frame and reports the end";
  EXPECT_EQ(f.t.engine->GetTime().FrameCount(), 6);
  EXPECT_EQ(f.host.presented, 6);
  for (const char* name : {"frame_000002.png", "frame_000004.png", "frame_000006.png"}) {
    EXPECT_TRUE(std::filesystem::exists(out.Path() / "shots" / name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(out.Path() / "shots" / "frame_000003.png"));
  const RgbaImage last = RgbaImage::ReadPng(out.Path() / "last.png");
  EXPECT_EQ(last.width, 96);
  EXPECT_EQ(last.height, 160);
  // Once ended, the loop stays ended and does not start another frame.
  EXPECT_FALSE(loop.Tick());
}

TEST(FrameLoopTest, SecondsCountRealTime) {
  LoopFixture f;  // 1/60 s a frame
  FrameLoopConfig config;
  // At 1/60 s a frame, half a second takes 30 frames. Counted in game time at a scale of 0.25, it
  // would take 120.
  config.seconds = 0.5;
  FrameLoop loop(*f.t.engine, f.host, *f.renderer, config);
  f.t.engine->GetTime().SetTimeScale(0.25f);  // slow motion does not stretch the run
  while (loop.Tick()) {
  }
  EXPECT_EQ(f.t.engine->GetTime().FrameCount(), 30);
}

TEST(FrameLoopTest, RecordsHostEventsWithTheirFrameAndEndsWhenTheWindowCloses) {
  LoopFixture f;
  TempDir out;
  FrameLoopConfig config;
  config.screenshotFile = out.Path() / "closed.png";
  FrameLoop loop(*f.t.engine, f.host, *f.renderer, config);
  InputScript recording;
  loop.SetRecorder(&recording);
  // Uses up frame 1, so the events queued next belong to frame 2, the number checked below.
  ASSERT_TRUE(loop.Tick());
  ScriptEvent down;
  down.type = ScriptEvent::Type::PointerDown;
  down.position = Vec2(40, 50);
  ScriptEvent pause;
  pause.type = ScriptEvent::Type::Pause;
  f.host.next = {down, pause};
  ASSERT_TRUE(loop.Tick());
  // The press counts although a pause arrived in the same batch.
  EXPECT_TRUE(f.t.engine->GetSystem<Input>().GetMouseButtonDown(0));
  EXPECT_TRUE(f.t.engine->ApplicationPaused());
  f.host.closed = true;
  EXPECT_FALSE(loop.Tick());
  loop.Finish();
  // The tick that saw the close returned before running a frame, so only the first two are
  // counted.
  EXPECT_EQ(f.t.engine->GetTime().FrameCount(), 2) << "no frame runs after the close";
  ASSERT_EQ(recording.events.size(), 2u);
  EXPECT_EQ(recording.events[0].frame, 2);
  EXPECT_EQ(recording.events[0].position, Vec2(40, 50));
  EXPECT_EQ(recording.screenSize, Vec2(96, 160));
  EXPECT_TRUE(std::filesystem::exists(out.Path() / "closed.png"))
      << "the end-of-run picture is drawn again after a close";
}

// Two engines that build the same scene must agree, so the hash can depend on nothing particular
// to one engine, such as addresses.
TEST(TransformHashTest, ChangesWithAnyTransformBitAndNotOtherwise) {
  TestEngine a, b;
  for (TestEngine* t : {&a, &b}) {
    Scene& scene = t->NewScene();
    SceneObject& parent = scene.CreateObject("Parent");
    scene.CreateObject("Child", &parent).GetTransform().SetLocalPosition(Vec3(1, 2, 3));
  }
  EXPECT_EQ(TransformHash(a.CurrentScene()), TransformHash(b.CurrentScene()));
  SceneObject* child = b.CurrentScene().Find("Parent/Child");
  // The next float after 3, the smallest change a coordinate can take, must already show in the
  // hash.
  child->GetTransform().SetLocalPosition(Vec3(1, 2, std::nextafter(3.0f, 4.0f)));
  EXPECT_NE(TransformHash(a.CurrentScene()), TransformHash(b.CurrentScene()));
  child->GetTransform().SetLocalPosition(Vec3(1, 2, 3));
  EXPECT_EQ(TransformHash(a.CurrentScene()), TransformHash(b.CurrentScene()));
  // No position changes here: whether objects are active is part of the hash too.
  child->Parent()->SetActive(false);
  EXPECT_NE(TransformHash(a.CurrentScene()), TransformHash(b.CurrentScene()));
}

}  // namespace
}  // namespace rl::test

namespace rl::test {
namespace {

/// Moves its object while the pointer is held, by game time, and logs each press: enough game
/// to tell whether a replay saw the same input at the same frames with the same frame times.
class PressMover final : public Behaviour {
  RL_BEHAVIOUR(PressMover, Behaviour)
 public:
  void Update() override {
    const Input& input = GetEngine().GetSystem<Input>();
    if (input.GetMouseButtonDown(0)) {
      GetEngine().GetLog().Write("press at " + std::to_string(input.MousePosition().x));
    }
    if (input.GetMouseButton(0)) {
      // The distance is the sum of the frame times while the button is held, so one wrong frame
      // time or a press one frame off moves the object elsewhere and changes the hash.
      GetTransform().Translate(Vec3(GetEngine().GetTime().DeltaTime(), 0, 0));
    }
  }
};
RL_DEFINE_BEHAVIOUR(PressMover)

TEST(FrameLoopTest, ARecordedLiveSessionReplaysExactly) {
  // The live session: uneven frame times, a press, a drag and a release from the window.
  std::vector<std::string> liveLog;
  // Outlives the block below, because the clock writes frame times into it and the replay reads it
  // afterwards.
  InputScript recording;
  std::uint64_t liveHash = 0;
  {
    FakeWindow host;
    auto uneven = std::make_unique<ManualClock>(0.013f);
    // Ownership goes to the recording clock and on to the engine; this pointer is kept to set the
    // frame times and is valid only while the engine lives.
    ManualClock* clock = uneven.get();
    EngineConfig config;
    TempDir data;
    config.dataDir = data.Path();
    config.clock = std::make_unique<RecordingClock>(std::move(uneven), recording.frameSeconds);
    Engine engine(std::move(config));
    LogCapture log(engine.GetLog());
    RendererConfig renderConfig;
    renderConfig.assetsDir = RL_ASSETS_DIR;
    Renderer& renderer = engine.GetSystem<Renderer>(renderConfig);
    engine.CreateScene("Live").CreateObject("Mover").AddComponent<PressMover>();
    FrameLoopConfig loopConfig;
    loopConfig.frames = 30;
    FrameLoop loop(engine, host, renderer, loopConfig);
    loop.SetRecorder(&recording);
    // The body runs after the tick with the same number, so whatever it sets or queues takes
    // effect in the next one: the press queued after tick 5 is seen in frame 6.
    for (int frame = 1; loop.Tick(); ++frame) {
      // Runs through 0.010 to 0.016 s, so a replay at a fixed rate could not end in the same
      // place. The first frame still has the 0.013 s given above.
      clock->SetFrameSeconds(0.01f + 0.001f * static_cast<float>(frame % 7));
      ScriptEvent e;
      e.position = Vec2(10.0f + static_cast<float>(frame), 50.0f);
      if (frame == 5 || frame == 20) e.type = ScriptEvent::Type::PointerDown;
      if (frame > 5 && frame < 12) e.type = ScriptEvent::Type::PointerMove;
      if (frame == 12 || frame == 24) e.type = ScriptEvent::Type::PointerUp;
      // Events go out after ticks 5 to 12 and 20 to 24, with none in between, which leaves a
      // stretch with the button up.
      if (frame >= 5 && frame <= 24 && (frame < 13 || frame >= 20)) host.next.push_back(e);
    }
    // Copied out now, since the log and the engine end with this block.
    liveLog = log.lines;
    liveHash = TransformHash(*engine.ActiveScene());
  }
  ASSERT_EQ(recording.frameSeconds.size(), 30u);
  // One line for each of the two presses, whose events carry x = 10 + 5 = 15 and 10 + 20 = 30.
  ASSERT_EQ(liveLog.size(), 2u);

  // The replay, through the file format, on a headless host with the recorded frame times.
  TempDir dir;
  ASSERT_TRUE(recording.Save(dir.Path() / "live.json"));
  const InputScript script = InputScript::Load(dir.Path() / "live.json");
  EXPECT_EQ(script.frameSeconds, recording.frameSeconds) << "frame times survive the file";
  FakeWindow host;
  EngineConfig config;
  TempDir data;
  config.dataDir = data.Path();
  // Gives out the recorded times first and turns to the even clock when they run out. The run is
  // 30 frames long, as many as were recorded.
  config.clock = std::make_unique<ReplayClock>(script.frameSeconds,
                                               std::make_unique<ManualClock>(1.0f / 60.0f));
  Engine engine(std::move(config));
  LogCapture log(engine.GetLog());
  RendererConfig renderConfig;
  renderConfig.assetsDir = RL_ASSETS_DIR;
  Renderer& renderer = engine.GetSystem<Renderer>(renderConfig);
  engine.CreateScene("Replay").CreateObject("Mover").AddComponent<PressMover>();
  FrameLoopConfig loopConfig;
  loopConfig.frames = 30;
  FrameLoop loop(engine, host, renderer, loopConfig);
  InputScriptPlayer player(script, "live.json");
  loop.SetPlayer(&player);
  while (loop.Tick()) {
  }
  // The log shows that the presses came at the same positions; the hash shows that the button was
  // held over the same frame times.
  EXPECT_EQ(log.lines, liveLog);
  EXPECT_EQ(TransformHash(*engine.ActiveScene()), liveHash);
}

/// A real clock the test moves by hand.
class HandClock final : public Clock {
 public:
  // Keeps a reference to the test's variable, so moving that variable is what makes time pass. No
  // time has passed at the start.
  explicit HandClock(const double& now) : now_(now), last_(now) {}
  float NextFrameSeconds() override {
    const double seconds = now_ - last_;
    last_ = now_;
    return static_cast<float>(seconds);
  }
  // Drops whatever has passed since the last frame, so the next one counts from now.
  void Restart() override { last_ = now_; }

 private:
  const double& now_;
  double last_;
};

// A host that held its frames (its page or window away) gives the engine none of the held time;
// a replay's recorded frame times are never used up by it.
TEST(FrameLoopTest, AHoldGivesTheGameNoneOfTheHeldTime) {
  double now = 0.0;
  EngineConfig config;
  TempDir data;
  config.dataDir = data.Path();
  // Two recorded frames, then the hand-moved clock takes over.
  config.clock = std::make_unique<ReplayClock>(std::vector<float>{0.1f, 0.2f},
                                               std::make_unique<HandClock>(now));
  Engine engine(std::move(config));
  engine.CreateScene("Held");
  // Called before each recorded frame: if forgetting real time used up a recorded one, the first
  // frame would get 0.2 instead of 0.1.
  engine.ForgetRealTime();
  engine.RunFrame();
  EXPECT_FLOAT_EQ(engine.GetTime().UnscaledDeltaTime(), 0.1f);
  engine.ForgetRealTime();
  engine.RunFrame();
  EXPECT_FLOAT_EQ(engine.GetTime().UnscaledDeltaTime(), 0.2f) << "a recorded frame was skipped";
  now = 1.0;
  engine.RunFrame();  // the first frame after the recording repeats its last frame time
  now = 1.05;
  engine.RunFrame();
  EXPECT_NEAR(engine.GetTime().UnscaledDeltaTime(), 0.05f, 1e-6);
  now = 6.0;  // held for five seconds
  // Moves the clock's starting point to 6.0, so the next frame gets 6.02 - 6.0 = 0.02 s. Without
  // this the clock would give 6.02 - 1.05 = 4.97 s.
  engine.ForgetRealTime();
  now = 6.02;
  engine.RunFrame();
  EXPECT_NEAR(engine.GetTime().UnscaledDeltaTime(), 0.02f, 1e-6) << "the hold was counted";
}

}  // namespace
}  // namespace rl::test
