/*
 * Follows sounds that belong to scene objects, from reading the prefab to the voice falling free.
 * Loading a prefab checks the sound's name, instantiating it starts the sound, and deactivating
 * the object ends a loop. The fixture therefore registers the recipes and the audio behaviours
 * before any prefab is loaded.
 */
#include "platform/audio/SoundSource.h"

#include <gtest/gtest.h>

#include "game/sounds/SoundRecipes.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/core/AssetError.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "tests/support/TestEngine.h"

namespace rl {
namespace {

struct SoundSources : ::testing::Test {
  test::TestEngine t{1.0f / 60.0f, RL_TEST_DATA_DIR};
  AudioSystem* audio = nullptr;

  void SetUp() override {
    game::RegisterSoundRecipes();
    RegisterAudioBehaviours(t.engine->Registry());
    t.NewScene();
    audio = &t.engine->GetSystem<AudioSystem>(*t.engine, AudioOutput::Loopback);
  }
  SceneObject& Spawn(const char* prefab) {
    return t.CurrentScene().Instantiate(t.engine->GetResources().Load(prefab)->Root());
  }
};

TEST_F(SoundSources, AnEffectSoundsWhenItAppearsAndALoopEndsWithItsObject) {
  Spawn("prefabs/Bang");
  // The voice is taken during Instantiate itself; no frame has run yet.
  EXPECT_EQ(audio->VoicesInUse(), 1);
  SceneObject& hum = Spawn("prefabs/Hum");
  auto* source = hum.GetComponent<SoundSource>();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->gain, 0.5f);
  t.Frames(30);
  source->Play();  // again: the running loop crossfades into a new start
  t.Frames(30);
  EXPECT_TRUE(source->IsPlaying());
  hum.SetActive(false);
  // The source stops reporting the loop at once, though its voice may still be fading, hence the
  // wait before voices are counted.
  EXPECT_FALSE(source->IsPlaying());
  t.Frames(150);  // the bang has rung out, the loop faded
  EXPECT_EQ(audio->VoicesInUse(), 0);
}

TEST_F(SoundSources, ANameNoSoundHasFailsWhenTheFileIsRead) {
  struct Case {
    const char* prefab;
    const char* says;
  };
  for (const Case c : {Case{"prefabs/Misspelt", "no sound is called \"Kaboom\""},
                       Case{"prefabs/NotAName", "expected a sound name"}}) {
    SCOPED_TRACE(c.prefab);
    // Caught by hand because the message is under test too: it has to give the reason and the
    // file's name.
    try {
      t.engine->GetResources().Load(c.prefab);
      ADD_FAILURE() << "expected an AssetError";
    } catch (const AssetError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
      EXPECT_NE(what.find("sound"), std::string::npos) << what;
      EXPECT_NE(what.find(std::string(c.prefab) + ".json"), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace rl
