// The solver over the shipped content and over a generated game of 16 maps of 15 events each:
// time, states and moves per second, and the process's peak memory afterwards.
//
// The generated game: on every map a chain of twelve things to look at (each tap shows the
// next), then a key that opens the map's door to the next map (the key is a save point), and a
// sign that speaks; map 16's door clears the game. The back button leads through the game's
// own back-target tree, so every map already visited can be walked to again.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/authoring/solver.h"
#include "game/core/defines_common.h"
#include "tests/support/generated_game.h"

namespace {

std::string generateContent() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "merivane_solver_bench_content";
  generatedgame::write(dir, MERIVANE_SOURCE_ROOT "/resources", game::kMapCount);
  return dir.string();
}

// The argument is the number of processes that play states at once.
void runSolver(benchmark::State& state, const std::string& resources, std::size_t maxStates) {
  authoring::SolveOptions options;
  options.resourcesDir = resources;
  options.maxStates = maxStates;
  options.jobs = static_cast<std::size_t>(state.range(0));
  nlohmann::json report;
  for (auto _ : state) {
    report = authoring::solve(options).report;
  }
  const double states = report.value("states", 0);
  state.counters["states"] = states;
  state.counters["moves"] = report.value("moves", 0);
  state.counters["states_per_s"] = benchmark::Counter(states, benchmark::Counter::kIsRate);
  state.counters["normal"] = report["endings"].value("normal", false);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The shipped game is far larger than a benchmark explores: its first 20,000 states.
void BM_SolveShippedContentFirstStates(benchmark::State& state) {
  runSolver(state, MERIVANE_SOURCE_ROOT "/resources", 20000);
}
BENCHMARK(BM_SolveShippedContentFirstStates)
    ->Arg(1)
    ->Arg(8)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_SolveGenerated16Maps(benchmark::State& state) {
  static const std::string content = generateContent();
  runSolver(state, content, 200000);
}
BENCHMARK(BM_SolveGenerated16Maps)
    ->Arg(1)
    ->Arg(8)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
