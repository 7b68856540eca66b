/*
 * Drives whole levels with recorded input and checks what the player sees once a level ends in a
 * win or a failure. Each test builds its own game, steps it until the expected panel is visible or
 * a frame limit runs out, then reads captions and effects from the current scene. The limit turns
 * a recording that no longer reaches its result into a failed assertion instead of an endless
 * loop.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/RegisterGame.h"
#include "game/hero/PlayerController.h"
#include "game/hero/RunDust.h"
#include "game/levels/CameraShaker.h"
#include "platform/camera/CameraNoise.h"
#include "platform/core/Scene.h"
#include "platform/host/InputScript.h"
#include "platform/input/Input.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/ScreenFlash.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestEngine.h"

namespace rl::game {
namespace {

/// The shipped game from its boot scene, played by one of the recorded level-1 scripts, frame by
/// frame as the headless host plays it.
struct ScriptedGame {
  explicit ScriptedGame(const char* script)
      : t(1.0f / 60.0f, RL_ASSETS_DIR),
        player(InputScript::Load(std::filesystem::path(RL_TEST_DATA_DIR) /
                                 "../../../apps/rescue-line/data" / script),
               script) {
    RegisterGameBehaviours(t.engine->Registry());
    t.engine->GetSystem<Input>().SetScreenSize(kScreen);
    t.engine->LoadScene("Boot");
  }
  void Frame() {
    // The input goes in before the frame runs, so it is addressed by the number of the coming
    // frame: with a count of 0, the script's frame 1 is applied.
    player.ApplyFrame(*t.engine, t.engine->GetTime().FrameCount() + 1, kScreen);
    t.engine->RunFrame();
  }
  // False both for a path that does not exist and for an object hidden by an inactive parent, so
  // it can be polled before the scene with the panel is loaded.
  bool Shown(const char* path) {
    const SceneObject* o = t.CurrentScene().Find(path);
    return o != nullptr && o->ActiveInHierarchy();
  }
  std::string TextOf(const char* path) {
    const SceneObject* o = t.CurrentScene().Find(path);
    return o ? o->GetComponent<Text>()->GetText() : "";
  }

  static constexpr Vec2 kScreen{540.0f, 960.0f};
  test::TestEngine t;
  InputScriptPlayer player;
};

TEST(ResultPanels, AWinSaysHowManyWereSavedUnderConfettiAndOffersNext) {
  ScriptedGame game("bend-right-level1.json");
  bool dustWhileRunning = false;
  int frames = 0;
  // At 1/60 s a frame, 1400 frames give the script a little over 23 s to finish the level.
  for (; frames < 1400 && !game.Shown("Overlay/EndLevelPanel"); ++frames) {
    game.Frame();
    const PlayerController* hero = PlayerController::Instance;
    // Sampled on every frame because the dust has stopped by the time the panel shows, as the last
    // check expects.
    const auto* dust = hero ? hero->GetComponent<RunDust>()->dust.Get() : nullptr;
    if (hero && hero->isRunning && dust && dust->IsPlaying()) dustWhileRunning = true;
  }
  ASSERT_TRUE(game.Shown("Overlay/EndLevelPanel")) << "the level was not won";
  EXPECT_TRUE(dustWhileRunning) << "dust while the hero runs";
  EXPECT_EQ(game.TextOf("Overlay/EndLevelPanel/Card/Saved"), "3 PEOPLE SAVED");
  EXPECT_EQ(game.TextOf("Overlay/EndLevelPanel/Card/NextButton/Caption"), "NEXT");
  EXPECT_NE(game.t.CurrentScene().Find("Confetti"), nullptr) << "confetti over the dancers";
  EXPECT_FALSE(PlayerController::Instance->GetComponent<RunDust>()->dust->IsPlaying());
}

TEST(ResultPanels, AFailureAfterARunFlashesShakesAndSaysMissedWithRetry) {
  ScriptedGame game("bend-left-level1.json");
  for (int frames = 0; frames < 1400 && !game.Shown("Overlay/RestartPanel"); ++frames) {
    game.Frame();
  }
  ASSERT_TRUE(game.Shown("Overlay/RestartPanel")) << "the level did not fail";
  EXPECT_EQ(game.TextOf("Overlay/RestartPanel/Card/Reason"), "Missed!") << "a run was made";
  EXPECT_EQ(game.TextOf("Overlay/RestartPanel/Card/RestartButton/Caption"), "RETRY");
  game.Frame();
  Scene& scene = game.t.CurrentScene();
  EXPECT_GT(scene.FindObjectOfType<ScreenFlash>()->Opacity(), 0.2f) << "the crash flashes";
  const SceneObject* camera = scene.Find("Main Camera");
  EXPECT_GT(camera->GetComponent<CameraNoise>()->amplitudeGain, 0.0f) << "and shakes the view";
  // 90 frames are 1.5 s, by which both effects must have come down to exactly zero.
  for (int i = 0; i < 90; ++i) game.Frame();
  EXPECT_EQ(scene.FindObjectOfType<ScreenFlash>()->Opacity(), 0.0f) << "for a moment only";
  EXPECT_EQ(camera->GetComponent<CameraNoise>()->amplitudeGain, 0.0f);
}

}  // namespace
}  // namespace rl::game
