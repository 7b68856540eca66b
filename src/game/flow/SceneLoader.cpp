#include "game/flow/SceneLoader.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Text.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(SceneLoader)

void SceneLoader::Describe(FieldList<SceneLoader>& f) {
  f.Field("loadingBar", &SceneLoader::loadingBar)
      .Field("loadingText", &SceneLoader::loadingText)
      .Field("totalMinLoadTimeSec", &SceneLoader::totalMinLoadTimeSec)
      .Field("sceneName", &SceneLoader::sceneName);
}

std::string SceneLoader::PercentText(float value) {
  // nearbyint rounds in the current mode, which is to nearest with ties to even.
  const float percent = std::nearbyint(value * 100.0f);
  return std::to_string(static_cast<int>(percent)) + "%";
}

void SceneLoader::OnFirstFrame() {
  StartRoutine(LoadSceneAsync(sceneName));
}

Routine SceneLoader::LoadSceneAsync(std::string name) {
  // The loading screen is drawn once before the load begins.
  co_await EndOfFrame{};
  loadStarted = true;
  operation = GetEngine().LoadSceneAsync(name);
  operation->SetAllowActivation(false);
  while (!operation->IsDone()) {
    // While activation is held back the reported progress stops at 0.9: that reads as full.
    const float value = std::clamp(operation->Progress() / 0.9f, 0.0f, 1.0f);
    if (ProgressBar* bar = loadingBar.Get()) bar->SetValue(value);
    if (Text* text = loadingText.Get()) text->SetText(PercentText(value));
    co_await NextFrame{};
  }
}

void SceneLoader::Update() {
  if (!loadStarted) return;
  curLoadTime += GetEngine().GetTime().DeltaTime();
  if (curLoadTime > totalMinLoadTimeSec) {
    if (operation) operation->SetAllowActivation(true);
    GetEngine().GetLog().Write("CAN BE LOADED");
  }
}

}  // namespace rl::game
