// Loading and querying an event table of 1,000 rows (100 events of 10 states each), the text
// made in memory. Queries are linear scans, so the figures grow with the position of the event
// in the table; the last event is the worst case.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/diagnostics.h"
#include "engine/file_system.h"
#include "engine/resources.h"
#include "game/content/escape_event_data_manager.h"
#include "game/core/game_save_data.h"

namespace {

constexpr int kEvents = 100;
constexpr int kStates = 10;

std::string generatedTable() {
  std::string text =
      "eventNo,eventCount,eventStatus,idNo,id2No,posx,posy,actionNo,layerNo,dispFlag,"
      "actionEventFlag,afterFlag,afterCountNo,changeFlag,changeEventArray,changeCountArray,"
      "changeActionFlag,nextEventFlag,saveFlag,saveRunFlag,clearEventFlag,onSe,noSe,hintNo\n";
  for (int e = 1; e <= kEvents; ++e) {
    for (int s = 0; s < kStates; ++s) {
      const std::string next = std::to_string((s + 1) % kStates);
      text += std::to_string(e) + "," + std::to_string(s) + ",1," + std::to_string(e % 7) +
              ",0,1.25,-0.5," + std::to_string(s) + ",0,True,False,True," + next + "," +
              (s % 3 == 0 ? "True," : "False,") + std::to_string(e) + "-" +
              std::to_string(e % kEvents + 1) + "," + next + "-0,False,False," +
              (s == 0 ? "True" : "False") + ",False,False,3,0," + std::to_string(e % 5) + "\n";
    }
  }
  return text;
}

struct Fixture {
  engine::MemoryFileSystem files;
  engine::Resources resources{files};
  engine::Diagnostics diagnostics;
  game::EscapeEventDataManager manager{resources, diagnostics};

  Fixture() {
    files.add("CsvFile/EventList.csv", generatedTable());
    manager.initList();
  }
};

void BM_EventTableLoad(benchmark::State& state) {
  Fixture fx;
  for (auto _ : state) {
    fx.manager.initList();
    benchmark::DoNotOptimize(fx.manager.event_list.data());
  }
  if (fx.manager.event_list.size() != kEvents * kStates || !fx.diagnostics.entries().empty()) {
    state.SkipWithError("the generated table did not load whole");
  }
  state.SetItemsProcessed(state.iterations() * kEvents * kStates);
}
BENCHMARK(BM_EventTableLoad);

// Argument: the event looked up, first, middle or last in the table.
void BM_GetEventDataSaveFlag(benchmark::State& state) {
  Fixture fx;
  const int eventNo = static_cast<int>(state.range(0));
  // The current row is the last state of the event: the scan passes all of its rows.
  fx.manager.setEventDataSaveFlag(*fx.manager.getEventDataCount(eventNo, kStates - 1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(fx.manager.getEventDataSaveFlag(eventNo));
  }
}
BENCHMARK(BM_GetEventDataSaveFlag)->Arg(1)->Arg(kEvents / 2)->Arg(kEvents);

void BM_GetEventDataCount(benchmark::State& state) {
  Fixture fx;
  const int eventNo = static_cast<int>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(fx.manager.getEventDataCount(eventNo, kStates - 1));
  }
}
BENCHMARK(BM_GetEventDataCount)->Arg(1)->Arg(kEvents / 2)->Arg(kEvents);

// Restoring a saved record onto the table. Argument: the events the record names, the table's
// own and as many more as it takes; the record is outside text, so its size has no bound.
void BM_LoadList(benchmark::State& state) {
  Fixture fx;
  game::GameSaveData record;
  for (int e = 1; e <= state.range(0); ++e) {
    record.eventSaveList.push_back({e, e % kStates});
  }
  for (auto _ : state) {
    fx.manager.loadList(record);
    benchmark::DoNotOptimize(fx.manager.event_list.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadList)->Arg(kEvents)->Arg(10'000)->Arg(100'000);

// A lookup that finds nothing scans the whole table.
void BM_GetEventDataSaveFlagMissing(benchmark::State& state) {
  Fixture fx;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fx.manager.getEventDataSaveFlag(kEvents + 1));
  }
}
BENCHMARK(BM_GetEventDataSaveFlagMissing);

}  // namespace

BENCHMARK_MAIN();
