#pragma once

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"

namespace rl {
class ProgressBar;
class SceneLoadOperation;
class Text;
}  // namespace rl

namespace rl::game {

/// The boot scene's loader: loads the game scene in the background, drives the loading bar and
/// the percentage, and lets the new scene take over once loading is done and the loading screen
/// has shown for more than totalMinLoadTimeSec.
class SceneLoader : public Behaviour {
  RL_BEHAVIOUR(SceneLoader, Behaviour)
 public:
  static void Describe(FieldList<SceneLoader>& f);

  Ref<ProgressBar> loadingBar;
  Ref<Text> loadingText;
  bool loadStarted = false;
  float totalMinLoadTimeSec = 2.0f;  ///< seconds of game time
  float curLoadTime = 0.0f;          ///< seconds of game time since the load began
  std::shared_ptr<SceneLoadOperation> operation;
  std::string sceneName = "MainScene";

  /// The percentage text for a displayed value of 0..1: rounded half to even, then "%".
  static std::string PercentText(float value);

  void OnFirstFrame() override;
  void Update() override;

 private:
  Routine LoadSceneAsync(std::string name);
};

}  // namespace rl::game
