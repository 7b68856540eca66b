#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/BehaviourRegistry.h"
#include "platform/core/DataFolderLock.h"
#include "platform/core/Event.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace rl {

struct EngineConfig {
  std::filesystem::path assetsDir;  ///< where templates and scenes are read from
  std::filesystem::path dataDir;    ///< the persistent per-user data folder
  std::uint64_t seed = 0;           ///< seeds GetRandom()
  std::unique_ptr<Clock> clock;     ///< real frame times; a ManualClock at 1/60 s when empty
};

/// A scene being loaded in the background. Its progress stops at 0.9 while activation is held
/// back; once allowed, the loaded scene replaces the current one at the end of a frame.
class SceneLoadOperation {
 public:
  explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}
  const std::string& SceneName() const { return sceneName_; }
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool AllowActivation() const { return allowActivation_; }
  void SetAllowActivation(bool allow) { allowActivation_ = allow; }

 private:
  friend class Engine;
  std::string sceneName_;
  std::shared_ptr<const Template> loaded_;
  float progress_ = 0.0f;
  bool done_ = false;
  bool allowActivation_ = true;
};

/// Owns everything one run of the game needs: the clocks, the log, random numbers, resources,
/// the behaviour registry, engine-wide systems and the active scene; and runs the frame.
class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  Log& GetLog() { return log_; }
  Random& GetRandom() { return random_; }
  Resources& GetResources() { return resources_; }
  BehaviourRegistry& Registry() { return registry_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }
  /// This run's lock on the data folder, taken when the engine is made: only the run that holds
  /// it writes files that another copy of the game would also write (the progress file, the
  /// log's rotation).
  const DataFolderLock& DataLock() const { return dataLock_; }
  DataFolderLock& DataLock() { return dataLock_; }
  /// Raised with the file after something was written to the data folder for good, so a host
  /// that keeps the folder elsewhere (a browser's storage) can write it back.
  Event<const std::filesystem::path&>& OnDataWritten() { return onDataWritten_; }
  /// The application's version string.
  static const char* Version();

  /// The real date and time. Pinned (by a replay) it is the pinned instant plus the real seconds
  /// run since, so whatever the game derives from the date repeats with the replay.
  std::chrono::system_clock::time_point WallClockNow() const;
  void PinWallClock(std::chrono::system_clock::time_point start) { pinnedWallClock_ = start; }

  template <class T, class... Args>
  T& GetSystem(Args&&... args) {
    return systems_.Get<T>(std::forward<Args>(args)...);
  }
  template <class T>
  T* FindSystem() const {
    return systems_.Find<T>();
  }

  Scene* ActiveScene() const { return scene_.get(); }
  /// Replaces the active scene with a new, empty one (tests and tools build scenes in code).
  Scene& CreateScene(std::string name);
  /// Loads "scenes/<name>" and makes it active: at once between frames, at the end of the
  /// frame when called during one. Throws AssetError for bad scene data.
  void LoadScene(const std::string& name);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);

  /// Runs one frame, in the order documented in docs/architecture.md.
  void RunFrame();
  void RunFrames(int count);
  bool InFrame() const { return inFrame_; }

  void SetApplicationPaused(bool paused);
  /// The real time since the last frame is not counted: the next frame measures from now. For a
  /// host that held its frames, so that no game time passes for the hold.
  void ForgetRealTime() { clock_->Restart(); }
  bool ApplicationPaused() const { return paused_; }
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  template <class F>
  void ForEachSystem(Scene* scene, F&& f);
  void AdvanceSceneLoads();
  void Activate(const std::string& name, std::shared_ptr<const Template> source);

  Time time_;
  std::unique_ptr<Clock> clock_;
  Log log_;
  Random random_;
  BehaviourRegistry registry_;
  Resources resources_;
  std::filesystem::path dataDir_;
  DataFolderLock dataLock_;
  SystemSet systems_;
  std::unique_ptr<Scene> scene_;
  std::deque<std::shared_ptr<SceneLoadOperation>> loads_;
  std::optional<std::chrono::system_clock::time_point> pinnedWallClock_;
  Event<const std::filesystem::path&> onDataWritten_;
  bool inFrame_ = false;
  bool paused_ = false;
  bool quitRequested_ = false;
};

}  // namespace rl
