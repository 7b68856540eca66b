// The heaviest shipped level in the real game scene (no renderer). With its people copied 1, 4
// and 16 times: what loading and resetting it costs, and what a frame of it costs while the
// people wait and while the accident plays out; the scene's bookkeeping should grow with what it
// holds, so the 16-fold figures should stay near 16 times the 1-fold ones. And how many heap
// allocations a frame of its accident makes, ours and Bullet's (goal: none).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "game/RegisterGame.h"
#include "game/flow/GameController.h"
#include "game/input/SwipeManager.h"
#include "game/levels/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "support/BulletAllocationCount.h"
#include "support/CountingAllocator.h"

namespace rl {
namespace {

namespace fs = std::filesystem;

constexpr int kLevel = 6;
constexpr float kFrameSeconds = 1.0f / 60.0f;
/// From the tap through the blast, the thrown people and their settling (frames of 1/60 s).
constexpr int kAccidentFrames = 240;
/// The originals span 5.1 scene units along z; rows of copies keep clear of one another.
constexpr float kRowOffset[] = {0.0f, 7.0f, -7.0f, 14.0f};

/// The shipped assets in a temporary folder (links to the real files), with the level's people
/// copied `copies` times over the ground, apart like the originals: copy j of each person stands
/// 1.5 (j mod 4) scene units from the original along x and kRowOffset[j div 4] along z.
class ScaledAssets {
 public:
  explicit ScaledAssets(int copies) {
    if (copies < 1 || copies > 16) throw std::invalid_argument("1 to 16 copies");
    const fs::path source = RL_ASSETS_DIR;
    root_ = fs::temp_directory_path() /
            ("rescue-line-bench-" + std::to_string(::getpid()) + "-" + std::to_string(copies));
    fs::remove_all(root_);
    fs::create_directories(root_ / "levels");
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
      if (entry.path().filename() != "levels") {
        fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
      }
    }
    const std::string level = "AccidentLevel" + std::to_string(kLevel) + ".json";
    for (const fs::directory_entry& entry : fs::directory_iterator(source / "levels")) {
      if (entry.path().filename() != level) {
        fs::create_symlink(entry.path(), root_ / "levels" / entry.path().filename());
      }
    }
    nlohmann::json json = nlohmann::json::parse(std::ifstream(source / "levels" / level));
    for (nlohmann::json& child : json["objects"][0]["children"]) {
      if (child["name"] != "Allies") continue;
      const nlohmann::json originals = child["children"];
      for (int j = 1; j < copies; ++j) {
        for (nlohmann::json person : originals) {
          person["name"] = person["name"].get<std::string>() + "_" + std::to_string(j);
          person["position"][0] = person["position"][0].get<float>() + 1.5f * float(j % 4);
          person["position"][2] = person["position"][2].get<float>() + kRowOffset[j / 4];
          child["children"].push_back(person);
        }
      }
    }
    std::ofstream(root_ / "levels" / level) << json.dump();
  }
  ~ScaledAssets() { fs::remove_all(root_); }
  ScaledAssets(const ScaledAssets&) = delete;
  ScaledAssets& operator=(const ScaledAssets&) = delete;
  const fs::path& Path() const { return root_; }

 private:
  fs::path root_;
};

/// The game scene, headless and without a renderer, stepped at 60 frames a second.
struct GameOnScaledLevel {
  explicit GameOnScaledLevel(int copies) : assets(copies) {
    dataDir = assets.Path() / "data";
    fs::create_directories(dataDir);
    EngineConfig config;
    config.assetsDir = assets.Path();
    config.dataDir = dataDir;
    config.clock = std::make_unique<ManualClock>(kFrameSeconds);
    engine = std::make_unique<Engine>(std::move(config));
    game::RegisterGameBehaviours(engine->Registry());
    engine->LoadScene("MainScene");
    engine->RunFrames(2);
  }
  void LoadAndReset() {
    game::LevelManager::Instance->LoadLevel(kLevel);
    game::GameController::Instance->ResetLevel();
    engine->RunFrame();  // removes the previous copy
  }
  static void Tap() {
    game::SwipeManager::OnSwipe.Raise(game::SwipeManager::SwipeAction{{}, 0, true});
  }

  ScaledAssets assets;
  fs::path dataDir;
  std::unique_ptr<Engine> engine;
};

/// The people copied 1, 4 and 16 times.
void PeopleCopied(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("copies")->Arg(1)->Arg(4)->Arg(16);
}

void BM_LoadAndResetLevel6(benchmark::State& state) {
  GameOnScaledLevel game(int(state.range(0)));
  game.LoadAndReset();
  for (auto _ : state) game.LoadAndReset();
  state.counters["people"] = double(4 * state.range(0));
}
BENCHMARK(BM_LoadAndResetLevel6)->Apply(PeopleCopied)->Unit(benchmark::kMillisecond);

/// A frame while the people stand by: animated, their bones kinematic, nothing started.
void BM_Level6WaitingFrame(benchmark::State& state) {
  GameOnScaledLevel game(int(state.range(0)));
  game.LoadAndReset();
  game.engine->RunFrames(10);
  for (auto _ : state) game.engine->RunFrame();
  state.counters["people"] = double(4 * state.range(0));
}
BENCHMARK(BM_Level6WaitingFrame)->Apply(PeopleCopied)->Unit(benchmark::kMicrosecond);

/// The mean frame over the accident: from the tap through the blast, the people thrown limp and
/// lying; the level is loaded again (outside the timing) after every 240 frames.
void BM_Level6AccidentFrame(benchmark::State& state) {
  GameOnScaledLevel game(int(state.range(0)));
  int frame = kAccidentFrames;
  for (auto _ : state) {
    if (frame == kAccidentFrames) {
      state.PauseTiming();
      game.LoadAndReset();
      game.Tap();
      frame = 0;
      state.ResumeTiming();
    }
    game.engine->RunFrame();
    ++frame;
  }
  state.counters["people"] = double(4 * state.range(0));
}
BENCHMARK(BM_Level6AccidentFrame)->Apply(PeopleCopied)->Unit(benchmark::kMicrosecond);

/// Heap allocations in each frame from two seconds after the tap to the end of the accident
/// (eight seconds after it: the blast, the people thrown limp and lying, the failure panel).
void BM_Level6AccidentAllocations(benchmark::State& state) {
  GameOnScaledLevel game(1);
  long ours = 0;
  long bullet = 0;
  long worst = 0;
  long frames = 0;
  for (auto _ : state) {
    game.LoadAndReset();
    game.Tap();
    game.engine->RunFrames(120);
    for (int frame = 0; frame < 360; ++frame) {
      const long before = test::AllocationCount();
      const long bulletBefore = test::BulletAllocationCount();
      game.engine->RunFrame();
      const long made = test::AllocationCount() - before;
      const long madeByBullet = test::BulletAllocationCount() - bulletBefore;
      ours += made;
      bullet += madeByBullet;
      worst = std::max(worst, made + madeByBullet);
      ++frames;
    }
  }
  state.counters["ours/frame"] = double(ours) / double(frames);
  state.counters["bullet/frame"] = double(bullet) / double(frames);
  state.counters["worst"] = double(worst);
}
BENCHMARK(BM_Level6AccidentAllocations)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rl

int main(int argc, char** argv) {
  // Before anything of Bullet's is made, so every one of its allocations is seen.
  const rl::test::CountBulletAllocations counting;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
