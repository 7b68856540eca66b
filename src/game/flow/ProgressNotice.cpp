/*
 * Keeps a label in step with the data folder lock. OnEnable sets the first state; from then on
 * shown_ decides what Update does: watch for a lost lock while the label is blank, or try to take
 * the lock at intervals while it shows.
 */
#include "game/flow/ProgressNotice.h"

#include "game/flow/GameController.h"
#include "game/flow/SettingsMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTraits.h"
#include "platform/ui/Text.h"

namespace rl::game {

RL_DEFINE_BEHAVIOUR(ProgressNotice)

void ProgressNotice::Describe(FieldList<ProgressNotice>& f) {
  f.Field("otherWindowText", &ProgressNotice::otherWindowText)
      .Field("otherTabText", &ProgressNotice::otherTabText)
      .Field("retrySeconds", &ProgressNotice::retrySeconds);
}

void ProgressNotice::OnEnable() {
  Show(!GetEngine().DataLock().Held());
}

void ProgressNotice::Update() {
  DataFolderLock& lock = GetEngine().DataLock();
  if (!shown_) {
    if (!lock.Held()) Show(true);  // a browser tab whose lease ran out
    return;
  }
  // Unscaled time keeps the tries coming even when the game's time is slowed or stopped.
  sinceTry_ += GetEngine().GetTime().UnscaledDeltaTime();
  if (sinceTry_ < retrySeconds) return;
  sinceTry_ = 0.0f;
  if (!lock.TryTake()) return;
  Show(false);
  // Runs only once the lock is held, because the takeover saves the progress.
  if (GameController::Instance != nullptr) GameController::Instance->TakeOverProgress();
  if (SettingsMenu* settings = GetScene().FindObjectOfType<SettingsMenu>()) settings->ReadAgain();
}

void ProgressNotice::Show(bool shown) {
  shown_ = shown;
  if (Text* label = GetComponent<Text>()) {
    label->SetText(!shown                                 ? std::string()
                   : DataFolderLock::BetweenBrowserTabs() ? otherTabText
                                                          : otherWindowText);
  }
}

}  // namespace rl::game
