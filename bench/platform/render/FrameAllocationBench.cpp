#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ShippedLevel.h"
#include "platform/core/FrameSystem.h"
#include "support/CountingAllocator.h"

namespace rl {
namespace {

/// The preloaded malloc counter (bench/support), when the benchmark runs under it.
struct MallocCounter {
  long (*count)() = reinterpret_cast<long (*)()>(dlsym(RTLD_DEFAULT, "rl_malloc_count"));
  long long (*bytes)() = reinterpret_cast<long long (*)()>(dlsym(RTLD_DEFAULT, "rl_malloc_bytes"));
  long Now() const { return count ? count() : 0; }
  long long Bytes() const { return bytes ? bytes() : 0; }
};

/// Marks where the render stage begins and ends: engine systems run in the order they were
/// made, so one made before the renderer and one after bracket it.
struct Mark {
  long news = 0, mallocs = 0;
};
class RenderStageStart final : public FrameSystem {
 public:
  Mark mark;
  const MallocCounter* counter = nullptr;
  void OnRender(Scene*) override { mark = {test::AllocationCount(), counter->Now()}; }
};
class RenderStageEnd final : public FrameSystem {
 public:
  Mark mark;
  const MallocCounter* counter = nullptr;
  void OnRender(Scene*) override { mark = {test::AllocationCount(), counter->Now()}; }
};

/// What one frame allocated.
struct FrameCount {
  std::int64_t frame = 0;  ///< the frame's number, counted from the game's first
  long ours = 0;           ///< operator new, the whole frame
  long others = 0;         ///< malloc outside the render stage not through operator new (Bullet)
  long driver = 0;         ///< malloc in the render stage and the frame's finish, not through new
  long long bytes = 0;     ///< everything the frame allocated, all of the above
};

/// The shipped game on its heaviest level, as a player starts it: the progress file says level 6,
/// the game boots, a tap starts the level. Counted: every frame from two seconds after the tap
/// until the end-of-level panel shows (the blast, the people thrown, the ragdolls), then the
/// panel's first three seconds. Run under LD_PRELOAD=.../librl_counting_malloc.so to count the
/// driver's allocations too; RL_FRAME_ALLOCATIONS=1 prints every frame's counts. Reported per
/// part: frames counted, ours a frame and in the worst frame (`OursMaxAt`: frames after the tap,
/// or after the panel showed), and with the malloc counter the driver's and the bytes.
void BM_Level6FrameAllocations(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = width * 16 / 9;
  const MallocCounter counter;
  for (auto _ : state) {
    RenderStageStart* start = nullptr;
    RenderStageEnd* end = nullptr;
    bench::ShippedLevel game(
        6, width, height, [&](Engine& engine) { start = &engine.GetSystem<RenderStageStart>(); });
    end = &game.engine.GetSystem<RenderStageEnd>();
    start->counter = &counter;
    end->counter = &counter;
    constexpr std::int64_t kTapFrame = bench::ShippedLevel::kTapFrame;

    const bool trace = std::getenv("RL_FRAME_ALLOCATIONS") != nullptr;
    std::vector<FrameCount> accident, panel;
    std::int64_t panelFrom = -1;
    constexpr std::int64_t kPanelFrames = 180;
    constexpr std::int64_t kGiveUp = kTapFrame + 60 * 60;
    for (std::int64_t frame = 1; frame <= kGiveUp; ++frame) {
      const Mark before{test::AllocationCount(), counter.Now()};
      const long long bytesBefore = counter.Bytes();
      game.Tick();  // its Present waits for the frame before this one
      const Mark after{test::AllocationCount(), counter.Now()};
      FrameCount c;
      c.frame = frame;
      c.bytes = counter.Bytes() - bytesBefore;
      c.ours = after.news - before.news;
      const long renderNews = end->mark.news - start->mark.news;
      const long renderMallocs = end->mark.mallocs - start->mark.mallocs;
      const long finishMallocs = after.mallocs - end->mark.mallocs;
      const long finishNews = after.news - end->mark.news;
      if (counter.count) {
        c.driver = (renderMallocs - renderNews) + (finishMallocs - finishNews);
        c.others = (after.mallocs - before.mallocs) - (after.news - before.news) - c.driver;
      }
      if (panelFrom < 0 && frame > kTapFrame && bench::ShippedLevel::PanelShown())
        panelFrom = frame;
      if (panelFrom >= 0) {
        if (frame >= panelFrom + kPanelFrames) break;
        panel.push_back(c);
      } else if (frame >= kTapFrame + 120) {
        accident.push_back(c);
      }
      if (trace && frame >= kTapFrame + 120) {
        std::fprintf(stderr, "frame %lld%s: ours %ld, others %ld, driver %ld, %lld bytes\n",
                     static_cast<long long>(frame), panelFrom >= 0 ? " (panel)" : "", c.ours,
                     c.others, c.driver, c.bytes);
      }
    }
    if (panelFrom < 0) {
      state.SkipWithError("no end-of-level panel within a minute of the tap");
      return;
    }
    // Where the worst frame of ours falls, in frames after the tap or after the panel showed, so a
    // reader can find the moment in the game (the blasts, the hits, the panel's first frames).
    const auto report = [&](const char* name, const std::vector<FrameCount>& frames,
                            std::int64_t from) {
      double ours = 0, others = 0, driver = 0, bytes = 0;
      long oursMax = 0, allMax = 0;
      std::int64_t worstFrame = -1;
      for (const FrameCount& c : frames) {
        ours += c.ours;
        others += c.others;
        driver += c.driver;
        bytes += static_cast<double>(c.bytes);
        if (c.ours + c.others > oursMax) {
          oursMax = c.ours + c.others;
          worstFrame = c.frame - from;
        }
        allMax = std::max(allMax, c.ours + c.others + c.driver);
      }
      const double n = static_cast<double>(std::max<std::size_t>(frames.size(), 1));
      const std::string prefix(name);
      state.counters[prefix + "Frames"] = static_cast<double>(frames.size());
      state.counters[prefix + "OursPerFrame"] = (ours + others) / n;
      state.counters[prefix + "OursMax"] = static_cast<double>(oursMax);
      // -1 when no frame of ours allocated.
      state.counters[prefix + "OursMaxAt"] = static_cast<double>(worstFrame);
      if (counter.count) {
        state.counters[prefix + "DriverPerFrame"] = driver / n;
        state.counters[prefix + "AllMax"] = static_cast<double>(allMax);
        state.counters[prefix + "KBPerFrame"] = bytes / n / 1024.0;
      }
    };
    report("accident", accident, kTapFrame);
    report("panel", panel, panelFrom);
  }
}
BENCHMARK(BM_Level6FrameAllocations)
    ->Arg(540)
    ->ArgName("width")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace rl
