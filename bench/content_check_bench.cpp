// `merivane --check` over the shipped content with its event table grown by N rows of one
// event (each a copy of a row with a change list and a hint, so that every row is named as given
// twice): the check's time against the size of the table. Its cost should grow as N, not N².
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "apps/authoring/content_check.h"
#include "apps/authoring/content_index.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped content with `rows` more rows of event 1 in its event table.
fs::path grownContent(long rows) {
  const fs::path dir =
      fs::temp_directory_path() /
      ("content_check_bench_" + std::to_string(::getpid()) + "_" + std::to_string(rows));
  fs::remove_all(dir);
  fs::copy(fs::path(MERIVANE_SOURCE_ROOT) / "resources", dir, fs::copy_options::recursive);
  std::ofstream table(dir / "CsvFile/EventList.csv", std::ios::app | std::ios::binary);
  const std::string row =
      "1,0,1,0,0,0.0,0.0,0,0,True,False,True,1,True,2,1,False,False,True,False,False,1,0,1,d\n";
  for (long i = 0; i < rows; ++i) {
    table << row;
  }
  return dir;
}

void BM_CheckGrownTable(benchmark::State& state) {
  const fs::path dir = grownContent(state.range(0));
  std::size_t faults = 0;
  for (auto _ : state) {
    authoring::ContentIndex index(dir.string());
    faults = authoring::checkContent(index).size();
    benchmark::DoNotOptimize(faults);
  }
  state.counters["faults"] = static_cast<double>(faults);
  state.SetComplexityN(state.range(0));
  fs::remove_all(dir);
}
BENCHMARK(BM_CheckGrownTable)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
