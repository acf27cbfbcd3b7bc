// What a save point costs, next to the bare cost of writing the same bytes durably.
//
//   save_bench [--benchmark_filter=...]
//
// The files go to a fresh folder under $MERIVANE_BENCH_DIR, or the system's temp folder; the
// device behind it decides most of the figures (fsync dominates).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/diagnostics.h"
#include "engine/file_system.h"
#include "engine/resources.h"
#include "game/content/escape_event_data_manager.h"
#include "game/save/game_save_data_json.h"
#include "game/save/game_save_data_manager.h"
#include "game/save/json_mapper.h"
#include "platform/posix/durable_file_store.h"
#include "platform/posix/posix_file_system.h"

namespace {

namespace fs = std::filesystem;

constexpr int kEvents = 100;
constexpr int kStatesPerEvent = 10;  // 1,000 rows, one current row per event
constexpr int kCarriedItems = 12;

fs::path makeFolder() {
  const char* base = std::getenv("MERIVANE_BENCH_DIR");
  fs::path parent = base != nullptr ? fs::path(base) : fs::temp_directory_path();
  std::string pattern = (parent / "save_bench.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return {};
  }
  return pattern;
}

// A game in the middle: a full event table, some items carried, a store on the device.
struct MidGame {
  explicit MidGame(const std::string& path) : store(path) {
    for (int e = 1; e <= kEvents; ++e) {
      for (int s = 0; s < kStatesPerEvent; ++s) {
        auto row = std::make_shared<game::EscapeEventData>();
        row->eventNo = e;
        row->eventCount = s;
        row->saveFlag = s == e % kStatesPerEvent;
        events.event_list.push_back(row);
      }
    }
    for (int i = 1; i <= kCarriedItems; ++i) {
      auto item = std::make_shared<game::EscapeItemData>();
      item->itemId = i * 3;
      carried.push_back(item);
    }
    save.initData();
    save.newData();
    save.gameSaveData()->startMapNo = 7;
    save.setCarriedItems([this] { return &carried; });
  }

  platform::DurableFileStore store;
  engine::Diagnostics diagnostics;
  engine::MemoryFileSystem files;
  engine::Resources resources{files};
  game::EscapeEventDataManager events{resources, diagnostics};
  game::GameSaveDataManager save{store, diagnostics, events};
  std::vector<game::EscapeItemDataPtr> carried;
};

// The snapshot and the text alone, without the device.
void BM_SavePointNoDevice(benchmark::State& state) {
  fs::path folder = makeFolder();
  MidGame game((folder / "store.json").string());
  std::size_t bytes = 0;
  for (auto _ : state) {
    game.save.modSaveData();
    std::string text = game::JsonMapper::ToJson(*game.save.gameSaveData());
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["text_bytes"] = static_cast<double>(bytes);
  fs::remove_all(folder);
}

// A whole save point: snapshot, text, store write-out (temp file, fsync, rename, folder fsync).
void BM_SavePoint(benchmark::State& state) {
  fs::path folder = makeFolder();
  if (folder.empty()) {
    state.SkipWithError("cannot make a temp folder");
    return;
  }
  const std::string path = (folder / "store.json").string();
  MidGame game(path);
  for (auto _ : state) {
    game.save.modSaveData();
    if (!game.save.saveData()) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(path));
  fs::remove_all(folder);
}

// The same file bytes written the shortest durable way: write, fsync, rename, folder fsync.
void BM_BareDurableWrite(benchmark::State& state) {
  fs::path folder = makeFolder();
  if (folder.empty()) {
    state.SkipWithError("cannot make a temp folder");
    return;
  }
  const std::string path = (folder / "store.json").string();
  const std::string temp = path + ".new";
  std::string bytes;
  {
    MidGame game(path);
    game.save.modSaveData();
    game.save.saveData();
    bytes = platform::readWholeFile(path).value_or("");
  }
  for (auto _ : state) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0 &&
              ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
              ::fsync(fd) == 0;
    ok = fd >= 0 && ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = ok && dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0) {
      ::close(dir);
    }
    if (!ok) {
      state.SkipWithError("the bare write failed");
      break;
    }
  }
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
  fs::remove_all(folder);
}

BENCHMARK(BM_SavePointNoDevice);
BENCHMARK(BM_SavePoint)->UseRealTime();
BENCHMARK(BM_BareDurableWrite)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
