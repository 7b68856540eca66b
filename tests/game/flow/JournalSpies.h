/*
 * Each spy overrides virtual methods of a game class, writes an entry such as "Path.ActivateLine"
 * and then runs the base version, so the game behaves as usual while it is being watched. Most
 * overrides go through Journaled, which keeps only the outermost call; the entry is written before
 * the call runs, so the journal gives the order in which calls began. The list lives as long as
 * the process and nothing here empties it, so entries carry over from one test to the next unless
 * the test clears them.
 */
#pragma once

// The level's collaborators, unchanged but for a note in a shared journal each time the game
// controller (or anything else) calls them, so tests can see which calls came in which order.

#include <functional>
#include <string>
#include <vector>

#include "game/accidents/AccidentController.h"
#include "game/accidents/AccidentTrigger.h"
#include "game/flow/UIManager.h"
#include "game/hero/PlayerController.h"
#include "game/levels/CameraController.h"
#include "game/path/CurvePathController.h"
#include "game/people/AllyManager.h"
#include "platform/core/BehaviourRegistry.h"

namespace rl::test {

std::vector<std::string>& Journal();
inline void Note(const std::string& entry) {
  Journal().push_back(entry);
}

/// Notes a call from outside, not the calls the spied class makes on itself meanwhile.
inline void Journaled(const std::string& entry, const std::function<void()>& call) {
  // One counter serves all the spies, because an inline function has a single copy of its static.
  // A call made on a different spy during a journaled call is therefore left out too: the outer
  // call sees 0 and is noted, the inner one sees 1 and is only run.
  static int depth = 0;
  if (depth == 0) Note(entry);
  ++depth;
  call();
  --depth;
}
void RegisterJournalSpies(BehaviourRegistry& registry);

class JournalUi final : public game::UIManager {
  RL_BEHAVIOUR(JournalUi, game::UIManager)
 public:
  void HideAllMenus() override {
    Journaled("Ui.HideAllMenus", [&] { UIManager::HideAllMenus(); });
  }
  void ShowHomeScreen() override {
    Journaled("Ui.ShowHomeScreen", [&] { UIManager::ShowHomeScreen(); });
  }
  void UpdateCurrentLevelText() override {
    Journaled("Ui.UpdateCurrentLevelText", [&] { UIManager::UpdateCurrentLevelText(); });
  }
  void ShowSwipeHelpPanel() override {
    Journaled("Ui.ShowSwipeHelpPanel", [&] { UIManager::ShowSwipeHelpPanel(); });
  }
  void ShowRestartLevelMenu() override {
    Journaled("Ui.ShowRestartLevelMenu", [&] { UIManager::ShowRestartLevelMenu(); });
  }
  void ShowSettingsMenu() override {
    Journaled("Ui.ShowSettingsMenu", [&] { UIManager::ShowSettingsMenu(); });
  }
  void ShowLevelCompletedMenu(float delay) override {
    // The hook runs before the entry is written, so it sees the journal as it stood before this
    // call. It also runs when the call is nested and leaves no entry.
    if (onLevelCompletedMenu) onLevelCompletedMenu();
    // Three characters of the number are kept, cut and not rounded: 1.0 is noted as "1.0", and
    // 1.25 also loses its last digits and becomes "1.2".
    Journaled("Ui.ShowLevelCompletedMenu(" + std::to_string(delay).substr(0, 3) + ")",
              [&] { UIManager::ShowLevelCompletedMenu(delay); });
  }
  // Empty by default; a test sets it to look at the game's state at the moment the menu is asked
  // for.
  std::function<void()> onLevelCompletedMenu;
};

class JournalPlayer final : public game::PlayerController {
  RL_BEHAVIOUR(JournalPlayer, game::PlayerController)
 public:
  void ResetToDefault() override {
    Journaled("Player.ResetToDefault", [&] { PlayerController::ResetToDefault(); });
  }
};

class JournalAccident final : public game::AccidentController {
  RL_BEHAVIOUR(JournalAccident, game::AccidentController)
 public:
  void StartAccident() override {
    Journaled("Accident.StartAccident", [&] { AccidentController::StartAccident(); });
  }
  void AccidentFinished() override {
    Journaled("Accident.AccidentFinished", [&] { AccidentController::AccidentFinished(); });
  }
  void ResetPositions() override {
    Journaled("Accident.ResetPositions", [&] { AccidentController::ResetPositions(); });
  }
};

class JournalAllies final : public game::AllyManager {
  RL_BEHAVIOUR(JournalAllies, game::AllyManager)
 public:
  void ResetToDefault() override {
    Journaled("Allies.ResetToDefault", [&] { AllyManager::ResetToDefault(); });
  }
};

class JournalTrigger final : public game::AccidentTrigger {
  RL_BEHAVIOUR(JournalTrigger, game::AccidentTrigger)
 public:
  void ResetToDefault() override {
    Journaled("Trigger.ResetToDefault", [&] { AccidentTrigger::ResetToDefault(); });
  }
};

class JournalPath final : public game::CurvePathController {
  RL_BEHAVIOUR(JournalPath, game::CurvePathController)
 public:
  void ActivateLine() override {
    Journaled("Path.ActivateLine", [&] { CurvePathController::ActivateLine(); });
  }
  void DeactivateLine() override {
    Journaled("Path.DeactivateLine", [&] { CurvePathController::DeactivateLine(); });
  }
  void ResetPoint2Position() override {
    // Written with Note directly, so this call shows up even when it comes from inside another
    // journaled call, where Journaled would drop it.
    Note("Path.ResetPoint2Position");
    CurvePathController::ResetPoint2Position();
  }
};

class JournalCameras final : public game::CameraController {
  RL_BEHAVIOUR(JournalCameras, game::CameraController)
 public:
  void InitCameras() override {
    Journaled("Cameras.InitCameras", [&] { CameraController::InitCameras(); });
  }
};

}  // namespace rl::test
