// The window's loop on a still map screen for 600 frames (10 s at 60 fps): how far each frame
// starts from its 1/60 s slot (jitter), and the share of one core the process used meanwhile.
// Needs a display: run it under `xvfb-run -a`. Without one it reports an error and measures
// nothing.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "bench/map_scene.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"

namespace {

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_WindowPacingStillMap(benchmark::State& state) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 ||
      std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0) {
    state.SkipWithError("no display: run under xvfb-run -a");
    for (auto _ : state) {
    }
    return;
  }
  constexpr int kFrames = 600;
  constexpr int kWarmUpFrames = 10;
  std::vector<double> lateness;
  double cpu = 0.0;
  double wall = 0.0;
  long drawn = 0;
  for (auto _ : state) {
    platform::SdlWindow window("Merivane pacing", bench::kWidth, bench::kHeight);
    bench::MapScene scene;
    platform::SdlRenderer renderer(window.renderer(), scene.files, {});
    platform::FramePacer pacer;
    lateness.clear();
    lateness.reserve(kFrames);
    auto start = std::chrono::steady_clock::now();
    double cpuStart = cpuSeconds();
    // The first frames open the font and draw the screen: they are not the steady state.
    for (int frame = -kWarmUpFrames; frame < kFrames; ++frame) {
      if (frame == 0) {
        start = std::chrono::steady_clock::now();
        cpuStart = cpuSeconds();
      }
      SDL_Event event;
      while (SDL_PollEvent(&event) != 0) {
      }
      double delta = pacer.tick();
      if (frame > 0) {
        lateness.push_back(std::fabs(delta - 1.0 / 60.0));
      }
      scene.world.setScreenSize(window.drawableSize());
      scene.world.step(platform::frameDelta(delta));
      if (renderer.render(scene.world)) {
        SDL_RenderPresent(&window.renderer());
        drawn += frame >= 0 ? 1 : 0;
      }
      pacer.waitForNextFrame(60);
    }
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu = cpuSeconds() - cpuStart;
  }
  std::sort(lateness.begin(), lateness.end());
  state.counters["jitter_median_ms"] = lateness[lateness.size() / 2] * 1e3;
  state.counters["jitter_p99_ms"] = lateness[lateness.size() * 99 / 100] * 1e3;
  state.counters["jitter_max_ms"] = lateness.back() * 1e3;
  state.counters["cpu_share_pct"] = wall > 0.0 ? 100.0 * cpu / wall : 0.0;
  state.counters["frames_drawn"] = static_cast<double>(drawn);
  SDL_Quit();
}

}  // namespace

BENCHMARK(BM_WindowPacingStillMap)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
