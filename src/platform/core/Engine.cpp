/*
 * Drives the game frame by frame and swaps scenes. RunFrame advances the time, takes the engine's
 * systems and then the scene's through each stage, with behaviour updates in between, and finally
 * lets the oldest queued load move on. LoadScene calls made during a frame go through that queue
 * too, because RunFrame keeps a raw pointer to its scene across all stages.
 */
#include "platform/core/Engine.h"

#include "platform/core/AppVersion.h"

namespace rl {

Engine::Engine(EngineConfig config)
    : clock_(config.clock ? std::move(config.clock) : std::make_unique<ManualClock>()),
      random_(config.seed),
      resources_(config.assetsDir, registry_),
      dataDir_(std::move(config.dataDir)),
      dataLock_(dataDir_) {}

Engine::~Engine() {
  // The scene is destroyed while engine systems still exist, and the systems while the log,
  // resources and clocks do.
  scene_.reset();
  systems_.Clear();
}

const char* Engine::Version() {
  return kAppVersion;
}

std::chrono::system_clock::time_point Engine::WallClockNow() const {
  if (!pinnedWallClock_) return std::chrono::system_clock::now();
  // Unscaled time ignores the game's time scale: pinned at 12:00:00 with 90 seconds elapsed, the
  // result is 12:01:30.
  const auto elapsed = std::chrono::duration<double>(time_.UnscaledElapsed());
  return *pinnedWallClock_ +
         std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

Scene& Engine::CreateScene(std::string name) {
  scene_.reset();
  scene_ = std::make_unique<Scene>(*this, std::move(name));
  return *scene_;
}

void Engine::LoadScene(const std::string& name) {
  std::shared_ptr<const Template> source = resources_.Load("scenes/" + name);
  // The template is already loaded here, so bad data throws to the caller even during a frame.
  // Queued at the front, it overtakes waiting background loads and needs no second read.
  if (inFrame_) {
    auto operation = std::make_shared<SceneLoadOperation>(name);
    operation->loaded_ = std::move(source);
    operation->progress_ = 0.9f;
    loads_.push_front(std::move(operation));
    return;
  }
  Activate(name, std::move(source));
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(const std::string& name) {
  auto operation = std::make_shared<SceneLoadOperation>(name);
  loads_.push_back(operation);
  return operation;
}

void Engine::Activate(const std::string& name, std::shared_ptr<const Template> source) {
  // The old scene goes first, so its OnDestroy callbacks cannot clobber what the new one sets.
  scene_.reset();
  scene_ = std::make_unique<Scene>(*this, name);
  scene_->InstantiateAll(*source);
}

void Engine::AdvanceSceneLoads() {
  // One load at a time: reading the file is its first step, activation its last.
  if (loads_.empty()) return;
  std::shared_ptr<SceneLoadOperation> operation = loads_.front();
  if (!operation->loaded_) {
    operation->loaded_ = resources_.Load("scenes/" + operation->sceneName_);
    operation->progress_ = 0.9f;
  }
  // A load held back here stays at the front, so those queued behind it wait as well.
  if (!operation->allowActivation_) return;
  // Leaves the queue before activation, so a throw there does not repeat the same load next frame.
  loads_.pop_front();
  Activate(operation->sceneName_, std::move(operation->loaded_));
  operation->progress_ = 1.0f;
  operation->done_ = true;
}

template <class F>
void Engine::ForEachSystem(Scene* scene, F&& f) {
  systems_.ForEach(f);
  if (scene != nullptr) scene->Systems().ForEach(f);
}

void Engine::RunFrame() {
  inFrame_ = true;
  time_.BeginFrame(clock_->NextFrameSeconds());
  Scene* scene = scene_.get();

  ForEachSystem(scene, [&](FrameSystem& s) { s.OnInput(scene); });
  if (scene != nullptr) {
    scene->RunFirstFrames();
    // Runs zero, one or several times per frame, with each physics step following its own fixed
    // updates.
    while (time_.NextFixedStep()) {
      scene->RunFixedUpdates();
      const float step = time_.FixedDeltaTime();
      ForEachSystem(scene, [&](FrameSystem& s) { s.OnPhysicsStep(*scene, step); });
    }
    time_.EndFixedSteps();
    scene->RunUpdates();
    scene->Routines().ResumeDue();
    ForEachSystem(scene, [&](FrameSystem& s) { s.OnTweenStep(*scene); });
    ForEachSystem(scene, [&](FrameSystem& s) { s.OnAnimationStep(*scene); });
    scene->RunLateUpdates();
    ForEachSystem(scene, [&](FrameSystem& s) { s.OnCameraStep(*scene); });
  }
  ForEachSystem(scene, [&](FrameSystem& s) { s.OnAudioStep(scene); });
  ForEachSystem(scene, [&](FrameSystem& s) { s.OnRender(scene); });
  if (scene != nullptr) {
    scene->Routines().ResumeEndOfFrame();
    ForEachSystem(scene, [&](FrameSystem& s) { s.OnEndOfFrame(scene); });
    scene->RemoveDestroyed();
  }
  inFrame_ = false;
  AdvanceSceneLoads();
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count && !quitRequested_; ++i) RunFrame();
}

void Engine::SetApplicationPaused(bool paused) {
  if (paused == paused_) return;
  // Set before the callbacks, so they already see the new state from ApplicationPaused().
  paused_ = paused;
  ForEachSystem(scene_.get(), [&](FrameSystem& s) { s.OnApplicationPause(paused); });
  if (scene_) scene_->SendApplicationPause(paused);
}

}  // namespace rl
