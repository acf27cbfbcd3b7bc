// A steady frame of the real home screen with the simulated ad network installed (the
// network's per-frame delivery with nothing due must not allocate), and the contact subject's
// percent-encoding.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "engine/world.h"
#include "game/app/game_components.h"
#include "game/menus/menu_ui.h"
#include "platform/ads/simulated_ad_network.h"
#include "platform/posix/posix_file_system.h"

namespace {

struct HomeWorld {
  platform::PosixFileSystem files{MERIVANE_BENCH_RESOURCES};
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services{engine::SystemLanguage::English};
  platform::SimulatedAdNetwork network{{true, true, 1.0}};
  engine::World world{files, store, services};

  HomeWorld() {
    world.setAds(&network);
    game::registerGameComponents(world.registry());
    world.loadSceneNow("HomeScene");
    // Past the banner's answer and the start steps: what is left is the steady screen.
    for (int f = 0; f < 120; ++f) {
      world.step(1.0 / 60.0);
    }
  }
};

void BM_HomeScreenFrame(benchmark::State& state) {
  HomeWorld home;
  long allocations = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    long before = bench::allocations();
    home.world.step(1.0 / 60.0);
    allocations += bench::allocations() - before;
    ++frames;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  state.counters["diagnostics"] =
      benchmark::Counter(static_cast<double>(home.world.diagnostics().entries().size()));
}
BENCHMARK(BM_HomeScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_PercentEncodeSubject(benchmark::State& state) {
  const std::string subject = "MerivaneAndroid お問い合わせ";
  for (auto _ : state) {
    benchmark::DoNotOptimize(game::percentEncodeUriComponent(subject));
  }
}
BENCHMARK(BM_PercentEncodeSubject);

}  // namespace

BENCHMARK_MAIN();
