#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/tween/Tween.h"

namespace rl {
class RectTransform;
class Text;
}  // namespace rl

namespace rl::game {

/// Shows and hides the overlay panels and animates the home screen's two prompts: the hand that
/// sweeps across the swipe prompt and the pulsing call-to-action text.
class UIManager : public Behaviour {
  RL_BEHAVIOUR(UIManager, Behaviour)
 public:
  static void Describe(FieldList<UIManager>& f);

  static inline UIManager* Instance = nullptr;

  Ref<SceneObject> endLevelPanel;
  Ref<SceneObject> settingsPanel;
  Ref<SceneObject> restartPanel;
  Ref<Text> currentLevelText;
  Ref<Text> saveThemAllText;
  Ref<SceneObject> swipeHelpPanel;
  Ref<RectTransform> handCursor;
  /// The hand's sweep: none until the prompt is first shown, then kept and restarted.
  Sequence swipeHelpPanelSequence;
  /// The call-to-action pulse: none until the text is first shown, then kept and restarted.
  Sequence saveThemAllSequence;
  /// The level-complete panel's delay while it runs; the home screen calls it off.
  Sequence levelCompletedSequence;

  void ShowSwipeHelpPanel();
  void HideSwipeHelpPanel();
  void ShowSaveThemAllText();
  void HideSaveThemAllText();
  void ShowLevelCompletedMenu(float delay);
  void HideLevelCompletedMenu();
  void ShowRestartLevelMenu();
  void HideRestartLevelMenu();
  void ShowSettingsMenu();
  void HideSettingsMenu();
  void HideAllMenus();
  /// Hides all menus and calls off a level-complete panel still due: the home screen opens a
  /// level, and a panel from the level before has no place over it.
  void ShowHomeScreen();
  void UpdateCurrentLevelText();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;
};

}  // namespace rl::game
