#include "game/flow/UIManager.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(UIManager)

void UIManager::Describe(FieldList<UIManager>& f) {
  f.Field("endLevelPanel", &UIManager::endLevelPanel)
      .Field("settingsPanel", &UIManager::settingsPanel)
      .Field("restartPanel", &UIManager::restartPanel)
      .Field("currentLevelText", &UIManager::currentLevelText)
      .Field("saveThemAllText", &UIManager::saveThemAllText)
      .Field("swipeHelpPanel", &UIManager::swipeHelpPanel)
      .Field("handCursor", &UIManager::handCursor);
}

void UIManager::ShowSwipeHelpPanel() {}
void UIManager::HideSwipeHelpPanel() {}
void UIManager::ShowSaveThemAllText() {}
void UIManager::HideSaveThemAllText() {}
void UIManager::ShowLevelCompletedMenu(float) {}
void UIManager::HideLevelCompletedMenu() {}
void UIManager::ShowRestartLevelMenu() {}
void UIManager::HideRestartLevelMenu() {}
void UIManager::ShowSettingsMenu() {}
void UIManager::HideSettingsMenu() {}
void UIManager::HideAllMenus() {}
void UIManager::ShowHomeScreen() {}
void UIManager::UpdateCurrentLevelText() {}
void UIManager::OnCreate() {
  Instance = this;
}
void UIManager::OnFirstFrame() {}
void UIManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace rl::game
