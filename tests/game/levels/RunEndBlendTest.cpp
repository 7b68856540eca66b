// When the hero reaches an end of the line, the view moves to that end's camera quickly: the move
// from one end to the other flies over the level's middle, which after a run is mostly the empty
// danger zone, so it is kept short both ways, out and, in a return trip, back. Played from each
// level's recorded winning script, as a replay plays it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LevelTrial.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/host/InputScript.h"
#include "tests/support/ShippedGame.h"

namespace rl::test {
namespace {

namespace fs = std::filesystem;

constexpr float kLongestEndToEndSeconds = 0.3f;

bool IsEndCamera(const std::string& name) {
  return name == "CameraAccidentPoint1" || name == "CameraAccidentPoint3";
}

class RunEndBlend : public testing::TestWithParam<int> {};

TEST_P(RunEndBlend, TheViewMovesFromOneEndToTheOtherWithinAThirdOfASecond) {
  const int level = GetParam();
  const fs::path file =
      fs::path(RL_LEVEL_SCRIPTS_DIR) / ("AccidentLevel" + std::to_string(level) + ".win.json");
  const InputScript script = InputScript::Load(file);
  const solve::LevelDataFolder data(level);
  const std::unique_ptr<Engine> engine =
      solve::NewScriptedEngine(RL_ASSETS_DIR, data.Path(), script);
  InputScriptPlayer player(script, file.string());
  engine->LoadScene("Boot");

  std::string live, from, longestWay;
  int blendFrames = 0, endToEnd = 0, longest = 0;
  for (std::int64_t frame = 1; frame <= player.LastFrame(); ++frame) {
    player.ApplyFrame(*engine, frame, script.screenSize);
    engine->RunFrame();
    const auto* brain = engine->ActiveScene()->FindObjectOfType<CameraBrain>();
    const VirtualCamera* camera = brain != nullptr ? brain->ActiveVirtualCamera() : nullptr;
    if (camera == nullptr) continue;
    const std::string now = camera->Owner().Name();
    if (now != live) {
      from = live;
      live = now;
      blendFrames = 0;
    }
    if (brain->IsBlending() && IsEndCamera(from) && IsEndCamera(live)) {
      if (blendFrames++ == 0) ++endToEnd;
      if (blendFrames > longest) {
        longest = blendFrames;
        longestWay = from + " to " + live;
      }
    }
  }
  EXPECT_GE(endToEnd, 1) << "the hero never reached an end";
  // The frame a blend starts on already shows its first step.
  EXPECT_LE(float(longest - 1) / 60.0f, kLongestEndToEndSeconds)
      << "the view took " << longest << " frames to move from " << longestWay;
}

INSTANTIATE_TEST_SUITE_P(Shipped, RunEndBlend, testing::ValuesIn(ShippedLevelNumbers()),
                         LevelCaseName);

}  // namespace
}  // namespace rl::test
