// A software-rendered frame at 540 × 960: a map of about 2,000 triangles under a full UI (an
// item bar of atlas images, a message box with Japanese lines, buttons), and the parts alone
// for the share each takes. Reports the median and 99th percentile of the frame times, and the
// heap allocations of a steady frame.

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/map_scene.h"
#include "engine/ui.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/sdl_renderer.h"

namespace {

using bench::kHeight;
using bench::kWidth;
using bench::MapScene;

enum class Part { Whole, Meshes, Ui, Sky };

void frames(benchmark::State& state, Part part, bool newText, const char* labelFont = "") {
  MapScene scene;
  platform::OffscreenTarget target(kWidth, kHeight);
  platform::SdlRenderer renderer(target.renderer(), scene.files, {});
  scene.ui->setActive(part == Part::Whole || part == Part::Ui);
  scene.room->setActive(part == Part::Whole || part == Part::Meshes);
  for (engine::Text* label : scene.labels) {
    label->font = labelFont;
  }
  renderer.render(scene.world, true);
  if (!scene.world.diagnostics().entries().empty()) {
    state.SkipWithError(scene.world.diagnostics().entries().front().what.c_str());
    return;
  }
  std::vector<double> times;
  times.reserve(100000);
  long allocations = 0;
  int n = 0;
  for (auto _ : state) {
    if (newText) {
      scene.message->text = "扉が開いた。" + std::to_string(n);
      ++n;
    }
    long before = bench::allocations();
    auto start = std::chrono::steady_clock::now();
    renderer.render(scene.world, true);
    auto end = std::chrono::steady_clock::now();
    allocations += bench::allocations() - before;
    double seconds = std::chrono::duration<double>(end - start).count();
    times.push_back(seconds);
    state.SetIterationTime(seconds);
  }
  std::sort(times.begin(), times.end());
  if (!times.empty()) {
    state.counters["median_ms"] = times[times.size() / 2] * 1e3;
    state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)] * 1e3;
  }
  state.counters["triangles"] = part == Part::Whole || part == Part::Meshes ? scene.triangles : 0;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_Frame(benchmark::State& state) {
  frames(state, Part::Whole, false);
}
void BM_FrameMeshesOnly(benchmark::State& state) {
  frames(state, Part::Meshes, false);
}
void BM_FrameUiOnly(benchmark::State& state) {
  frames(state, Part::Ui, false);
}
// The clear colour and the sky alone: what every frame costs before anything is on it.
void BM_FrameSkyOnly(benchmark::State& state) {
  frames(state, Part::Sky, false);
}
// The UI with its message changing every frame: each frame rasterises a line again.
void BM_FrameUiNewText(benchmark::State& state) {
  frames(state, Part::Ui, true);
}

// The UI with its labels in a font resource of their own: each frame looks the name up.
void BM_FrameUiNamedFont(benchmark::State& state) {
  frames(state, Part::Ui, false, "Labels");
}

// A still screen: the frame's inputs are recorded and found unchanged; nothing is described
// or rasterised.
void BM_StillFrame(benchmark::State& state) {
  MapScene scene;
  platform::OffscreenTarget target(kWidth, kHeight);
  platform::SdlRenderer renderer(target.renderer(), scene.files, {});
  renderer.render(scene.world, true);
  long before = bench::allocations();
  for (auto _ : state) {
    benchmark::DoNotOptimize(renderer.render(scene.world));
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(bench::allocations() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_Frame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameMeshesOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameUiOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameSkyOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameUiNewText)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameUiNamedFont)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
