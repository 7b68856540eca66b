/*
 * Drives the engine one frame per Tick and hashes scenes so that runs can be compared. A tick
 * gathers host events, stamps them with the coming frame's number and applies them, then either
 * holds the game or plays the script, runs the engine, takes screenshots and presents. `done_`
 * latches the end of the run: after it, Tick does nothing and Finish writes the final picture if
 * Tick has not already done so.
 */
#include "platform/host/FrameLoop.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/host/Host.h"
#include "platform/input/Input.h"
#include "platform/render/gl/Renderer.h"

namespace rl {

FrameLoop::FrameLoop(Engine& engine, Host& host, Renderer& renderer, FrameLoopConfig config)
    : engine_(engine), host_(host), renderer_(renderer), config_(std::move(config)) {}

// A limit that is not set never stops the run; otherwise whichever is reached first does. Tick
// asks before a frame as well as after it, so a limit of 0 frames runs none.
bool FrameLoop::StopConditionMet() const {
  const Time& time = engine_.GetTime();
  if (config_.frames && time.FrameCount() >= *config_.frames) return true;
  if (config_.seconds && time.UnscaledElapsed() >= *config_.seconds) return true;
  return engine_.QuitRequested();
}

void FrameLoop::WriteScreenshot(const std::filesystem::path& file) {
  if (file.has_parent_path()) {
    std::error_code ec;
    // The error code is dropped on purpose of a single report: if the folder is missing, WritePng
    // fails and its message is thrown.
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  std::string error;
  if (!host_.Screenshot(renderer_).WritePng(file, &error)) {
    throw std::runtime_error("screenshot: " + error);
  }
}

void FrameLoop::HoldSound(bool held) {
  if (AudioSystem* audio = engine_.FindSystem<AudioSystem>()) audio->OnApplicationPause(held);
}

bool FrameLoop::Tick() {
  if (done_) return false;
  if (StopConditionMet()) {
    done_ = true;
    return false;
  }
  events_.clear();
  const bool open = host_.PollEvents(events_);
  // FrameCount still holds the last finished frame. At 59 the events are stamped 60, the number
  // under which the player is also asked for its events below.
  const std::int64_t frame = engine_.GetTime().FrameCount() + 1;
  const Vec2 size = host_.DrawableSize();
  for (ScriptEvent& e : events_) {
    e.frame = frame;
    if (recording_) recording_->events.push_back(e);
    ApplyScriptEvent(engine_, e);
  }
  // Checked after the events are applied and recorded, so those that came with the closing are
  // kept. No frame runs; Finish draws the final picture.
  if (!open) {
    done_ = true;
    return false;
  }
  if (host_.Held()) {
    // Every held tick: a resume among this tick's events has let the sound go.
    held_ = true;
    HoldSound(true);
    // Drawn once, and again only when the window lost what it showed: a held game costs no
    // frames.
    const bool cover = host_.ShowsHoldCover();
    const bool lost = host_.TakeFrameLost();
    // Drawn when the cover first appears or after a loss. TakeFrameLost is called outside this
    // condition so that a loss is taken on each held tick, even one that draws nothing.
    if (cover && (!coverShown_ || lost)) DrawHoldCover(size);
    coverShown_ = cover;
    // Returns before the script player and the engine, so the frame count stands still and a
    // replay does not advance during a hold.
    return true;
  }
  coverShown_ = false;
  if (held_) {
    held_ = false;
    // Drops the real time that passed during the hold, so the first frame back does not count it.
    engine_.ForgetRealTime();
    // A pause of the game's own outlasts the host's hold, and the sound then stays held.
    if (!engine_.ApplicationPaused()) HoldSound(false);
  }
  if (recording_) recording_->screenSize = size;
  // The script's events follow the host's within a frame, and both are in before RunFrame.
  if (player_) player_->ApplyFrame(engine_, frame, size);
  engine_.GetSystem<Input>().SetScreenSize(size);
  engine_.GetSystem<Input>().SetSafeAreaInsets(host_.SafeAreaInsets());
  renderer_.SetTarget(host_.Framebuffer(), static_cast<int>(size.x), static_cast<int>(size.y));

  const auto started = std::chrono::steady_clock::now();
  engine_.RunFrame();
  frameSecondsSpent_ +=
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ++framesTimed_;

  const std::int64_t count = engine_.GetTime().FrameCount();
  if (config_.screenshotEvery > 0 && count % config_.screenshotEvery == 0) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(count));
    WriteScreenshot(config_.screenshotDir / name);
  }
  done_ = StopConditionMet();
  if (done_) {
    // The end-of-run picture is read before it is shown: a shown back buffer is undefined.
    if (!config_.screenshotFile.empty()) WriteScreenshot(config_.screenshotFile);
    // Cleared so that Finish does not render and write the same picture again.
    config_.screenshotFile.clear();
  }
  host_.Present();
  return !done_;
}

void FrameLoop::DrawHoldCover(Vec2 size) {
  // The held path leaves Tick before its own SetTarget, so the target is set here for the current
  // size.
  renderer_.SetTarget(host_.Framebuffer(), static_cast<int>(size.x), static_cast<int>(size.y));
  renderer_.SetHoldCover(true);
  renderer_.Render(engine_.ActiveScene());
  renderer_.SetHoldCover(false);
  host_.Present();
}

void FrameLoop::Finish() {
  done_ = true;
  if (config_.screenshotFile.empty()) return;
  // The run ended between frames (the window was closed): draw the last state once more.
  renderer_.Render(engine_.ActiveScene());
  WriteScreenshot(config_.screenshotFile);
  config_.screenshotFile.clear();
}

namespace {

// Each byte is xored in before the multiplication, so the order of the bytes matters. Changing
// either constant changes the hashes, and stored ones no longer compare.
struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  void Floats(const float* f, std::size_t n) { Bytes(f, n * sizeof(float)); }
};

void HashObject(const SceneObject& object, Fnv& fnv) {
  fnv.Bytes(object.Name().data(), object.Name().size());
  const unsigned char active = object.ActiveSelf() ? 1 : 0;
  fnv.Bytes(&active, 1);
  const Transform& t = object.GetTransform();
  fnv.Floats(&t.LocalPosition()[0], 3);
  const Quat& q = t.LocalRotation();
  // Copied into a fixed order, so the hash does not depend on how Quat lays out its members.
  const float rotation[4] = {q.w, q.x, q.y, q.z};
  fnv.Floats(rotation, 4);
  fnv.Floats(&t.LocalScale()[0], 3);
  // The child count goes in ahead of the children, so the shape of the tree counts: a child moved
  // up to become its parent's sibling changes the hash.
  const auto count = static_cast<std::uint32_t>(object.Children().size());
  fnv.Bytes(&count, sizeof count);
  for (const auto& child : object.Children()) HashObject(*child, fnv);
}

}  // namespace

std::uint64_t TransformHash(const Scene& scene) {
  Fnv fnv;
  for (const auto& root : scene.Roots()) HashObject(*root, fnv);
  return fnv.h;
}

}  // namespace rl
