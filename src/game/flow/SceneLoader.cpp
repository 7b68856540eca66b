#include "game/flow/SceneLoader.h"

#include "platform/core/Engine.h"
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

std::string SceneLoader::PercentText(float) {
  return "0%";
}
void SceneLoader::OnFirstFrame() {}
void SceneLoader::Update() {}
Routine SceneLoader::LoadSceneAsync(std::string) {
  co_return;
}

}  // namespace rl::game
