/*
 * Switches the overlay panels on and off and runs three sequences: the hand's sweep, the text's
 * pulse and the delay before the level-complete panel. Opening a menu first goes through
 * HideAllMenus, so one replaces another. That call pauses the two prompt animations but leaves a
 * running level-complete delay alone; ShowHomeScreen, a new ShowLevelCompletedMenu and OnDestroy
 * are what kill it. The level text is written on the first frame and again whenever
 * UpdateCurrentLevelText is called.
 */
#include "game/flow/UIManager.h"

#include <string>

#include "game/levels/LevelManager.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Scene.h"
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

namespace {

// An empty reference is skipped, so a scene may leave any of these panels out.
void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void UIManager::OnCreate() {
  Instance = this;
}

void UIManager::OnFirstFrame() {
  UpdateCurrentLevelText();
}

void UIManager::OnDestroy() {
  // The sweep and the pulse loop without end, so they never finish by themselves and have to be
  // stopped here.
  swipeHelpPanelSequence.Kill();
  saveThemAllSequence.Kill();
  levelCompletedSequence.Kill();
  // Cleared only if it still points here, so a newer instance that has taken over stays
  // registered.
  if (Instance == this) Instance = nullptr;
}

void UIManager::ShowSwipeHelpPanel() {
  SetShown(swipeHelpPanel, true);
  // Built once and reused: a new sequence on each showing would leave several sweeps moving the
  // same hand.
  if (!swipeHelpPanelSequence.IsActive()) {
    Ref<RectTransform> hand = handCursor;
    auto get = [hand] { return hand ? hand->AnchoredPosition() : Vec2(0.0f); };
    auto set = [hand](Vec2 p) {
      if (hand) hand->SetAnchoredPosition(p);
    };
    // Anchored x in canvas units; one second each way on real time, so slow motion leaves the
    // sweep at full speed. Each loop jumps back to where the hand was when it first played.
    Scene& scene = GetScene();
    swipeHelpPanelSequence = Sequence::Create(scene);
    swipeHelpPanelSequence
        .Append(Tween::AnchorPosX(scene, get, set, 100.0f, 1.0f).SetEase(Ease::Linear))
        .Append(Tween::AnchorPosX(scene, get, set, -100.0f, 1.0f).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Restart)
        .SetAutoKill(false)
        .SetUpdate(true);
  }
  swipeHelpPanelSequence.Restart();
}

void UIManager::HideSwipeHelpPanel() {
  // Paused, not killed, so that the next showing finds the sequence still active and only restarts
  // it.
  swipeHelpPanelSequence.Pause();
  SetShown(swipeHelpPanel, false);
}

void UIManager::ShowSaveThemAllText() {
  Text* text = saveThemAllText.Get();
  if (text == nullptr) return;
  text->Owner().SetActive(true);
  if (!saveThemAllSequence.IsActive()) {
    // One vibration over 1.5 s: +0.2 on each axis over 0.5 s, back over 1.0 s; game time.
    saveThemAllSequence = Sequence::Create(GetScene());
    saveThemAllSequence
        .Append(Tween::PunchScale(text->Owner(), Vec3(0.2f), 1.5f, 1, 1.0f).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Restart)
        .SetAutoKill(false);
    saveThemAllSequence.Pause();
  }
  saveThemAllSequence.Restart();
}

void UIManager::HideSaveThemAllText() {
  saveThemAllSequence.Pause();
  if (Text* text = saveThemAllText.Get()) text->Owner().SetActive(false);
}

void UIManager::ShowLevelCompletedMenu(float delay) {
  // This also hides the level-complete panel itself, so a repeated call closes it until the new
  // delay has passed.
  HideAllMenus();
  // Game time, played once and discarded. Menus shown meanwhile (the settings panel) do not call
  // it off; only a new level's home screen does.
  levelCompletedSequence.Kill();
  // The callback holds its own copy of the reference and checks it when the delay ends, so it does
  // not touch this object.
  Ref<SceneObject> panel = endLevelPanel;
  levelCompletedSequence = Sequence::Create(GetScene());
  levelCompletedSequence.AppendInterval(delay).AppendCallback([panel] { SetShown(panel, true); });
}

void UIManager::HideLevelCompletedMenu() {
  // Hides the panel only; a delay still running will show it again.
  SetShown(endLevelPanel, false);
}

void UIManager::ShowRestartLevelMenu() {
  HideAllMenus();
  SetShown(restartPanel, true);
}

void UIManager::HideRestartLevelMenu() {
  SetShown(restartPanel, false);
}

void UIManager::ShowSettingsMenu() {
  HideAllMenus();
  SetShown(settingsPanel, true);
}

void UIManager::HideSettingsMenu() {
  SetShown(settingsPanel, false);
}

void UIManager::HideAllMenus() {
  HideRestartLevelMenu();
  HideLevelCompletedMenu();
  HideSwipeHelpPanel();
  HideSettingsMenu();
  HideSaveThemAllText();
}

void UIManager::ShowHomeScreen() {
  // Must come before the new level is shown, as HideAllMenus does not stop the delay.
  levelCompletedSequence.Kill();
  HideAllMenus();
  // The prompts come after HideAllMenus, which would otherwise hide them again.
  ShowSwipeHelpPanel();
  ShowSaveThemAllText();
}

void UIManager::UpdateCurrentLevelText() {
  Text* label = currentLevelText.Get();
  // Without a label or a level manager the text keeps what it had.
  if (label == nullptr || LevelManager::Instance == nullptr) return;
  label->SetText("LEVEL " + std::to_string(LevelManager::Instance->CurrentLevel()));
}

}  // namespace rl::game
