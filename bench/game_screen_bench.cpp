// The game screen: one tap on an event row without an action in a map of 60 event objects
// (gate, after-step with its redraw and view rule, save point), one steady headless frame of
// GameScene with that map, and that frame with a button held and a map easing in; time and
// heap allocations of each.

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/input.h"
#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/game_components.h"
#include "game/content/escape_event_data_manager.h"
#include "game/events/event_sprite_common.h"
#include "game/events/map_common_base.h"
#include "game/game_ui/game_ui_common.h"
#include "game/game_ui/map_ease_in.h"
#include "game/root/my_app_common.h"
#include "game/save/game_save_data_manager.h"

namespace {

// Laid out six to a row, 60 objects fill ten rows. The tap benchmark looks up Event31 by name, so
// this count has to stay above 31.
constexpr int kEvents = 60;

// GameScene from the content folder and a generated Map1Scene of 60 event objects whose
// events toggle between two kind-1 states, each change a save point.
struct GameScreen {
  // Members are constructed in declaration order and destroyed in reverse. The world is built from
  // the three members above it, so they must stay declared before it.
  engine::MemoryFileSystem files;
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  engine::World world{files, store, services};

  GameScreen() {
    const std::filesystem::path resources = MERIVANE_SOURCE_RESOURCES;
    // The sounds stay out: this world has no audio backend, so it loads no clip.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(resources)) {
      // The iterator yields folders as well as files, so the regular-file test keeps folders from
      // being opened as content.
      const std::filesystem::path extension = entry.path().extension();
      if (entry.is_regular_file() && extension != ".wav" && extension != ".ogg") {
        std::ifstream in(entry.path(), std::ios::binary);
        // Keys are paths relative to the resource folder with forward slashes, the same form as
        // the names used for the generated files below.
        files.add(std::filesystem::relative(entry.path(), resources).generic_string(),
                  std::string(std::istreambuf_iterator<char>(in), {}));
      }
    }
    std::string table =
        "eventNo,eventCount,eventStatus,idNo,id2No,posx,posy,actionNo,layerNo,dispFlag,"
        "actionEventFlag,afterFlag,afterCountNo,changeFlag,changeEventArray,changeCountArray,"
        "changeActionFlag,nextEventFlag,saveFlag,saveRunFlag,clearEventFlag,onSe,noSe,hintNo\n";
    nlohmann::json objects = nlohmann::json::array();
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < kEvents; ++i) {
      const int no = 1000 + i;
      for (int state = 0; state < 2; ++state) {
        // Fields follow the header's order by position. The afterCountNo field is 1 - state, so
        // state 0 leads to state 1 and back again, and taps never run out of states. For event
        // 1000 the rows carry 1 and then 0 there. Only state 0 starts with saveFlag True, which
        // gives each event one current row, while saveRunFlag is True on both.
        table += std::to_string(no) + "," + std::to_string(state) +
                 ",1,0,0,0.0,0.0,0,0,True,False,True," + std::to_string(1 - state) +
                 ",False,0,0,False,False," + (state == 0 ? "True" : "False") +
                 ",True,False,0,0,0\n";
      }
      // Ids run from 10 to 69, clear of the root's id 1. The same ids go into the root's
      // eventList.
      const int id = 10 + i;
      list.push_back(id);
      // Integer division picks the row: i = 31 lands in column 1 and row 5, at x = -1.5 and y =
      // 2.5. Boxes of 0.4 on a grid of 1 by 0.5 do not overlap. Every third object, 20 of the 60,
      // gets mapOrPerson 1.
      objects.push_back(
          {{"id", id},
           {"name", "Event" + std::to_string(i)},
           {"parent", 1},
           {"transform",
            {{"position",
              {static_cast<float>(i % 6) - 2.5f, static_cast<float>(i / 6) * 0.5f, 0}}}},
           {"components",
            {{{"type", "BoxCollider"}, {"size", {0.4, 0.4, 0.4}}},
             {{"type", "EventSpriteCommon"},
              {"myEventNo", no},
              {"mapOrPerson", i % 3 == 0 ? 1 : 0}}}}});
    }
    nlohmann::json root = nlohmann::json::object();
    root["id"] = 1;
    root["name"] = "Map1";
    root["components"] = nlohmann::json::array({{{"type", "MapCommonBase"}, {"eventList", list}}});
    // The root goes in at the front, ahead of the children that name it as parent 1.
    objects.insert(objects.begin(), root);
    files.add("CsvFile/EventList.csv", table);
    files.add("Scenes/Map1Scene.json", nlohmann::json({{"objects", objects}}).dump());
    game::registerGameComponents(world.registry());
    world.loadSceneNow("HomeScene");
    // m_instance is used without a null check, so HomeScene has to be loaded first. The table and
    // a new record are then in place before GameScene loads.
    game::MyAppCommon::m_instance->escapeEventDataManager()->initList();
    game::MyAppCommon::m_instance->gameSaveDataManager()->newData();
    world.loadSceneNow("GameScene");
    // Two simulated seconds pass here, so the work of starting the scene stays out of the measured
    // loops.
    for (int i = 0; i < 120; ++i) {
      world.step(1.0 / 60.0);
    }
    // The benchmarks use what they look up under Map1 unchecked, so a map that failed to load
    // stops the run here with its diagnostics printed.
    if (world.findObject("Map1") == nullptr) {
      for (const engine::Diagnostic& d : world.diagnostics().entries()) {
        std::fprintf(stderr, "%s: %s\n", d.where.c_str(), d.what.c_str());
      }
      std::abort();
    }
  }
};

// Calls the tap handler directly, without input or a world step, so the figure holds the tap's own
// work and no frame around it.
void BM_TapRowWithoutAction60Objects(benchmark::State& state) {
  GameScreen screen;
  game::EventSpriteCommon* sprite =
      screen.world.findObject("Map1/Event31")->getComponent<game::EventSpriteCommon>();
  long allocations = 0;
  long taps = 0;
  for (auto _ : state) {
    // The counter is read on both sides of the call alone; the differences add up and are averaged
    // over the taps after the loop.
    const long before = bench::allocations();
    sprite->onEventTap();
    allocations += bench::allocations() - before;
    ++taps;
  }
  state.counters["event_objects"] = kEvents;
  state.counters["allocs_per_tap"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(taps));
}
BENCHMARK(BM_TapRowWithoutAction60Objects);

void BM_SteadyFrameGameSceneAndMap(benchmark::State& state) {
  GameScreen screen;
  long allocations = 0;
  long frames = 0;
  for (auto _ : state) {
    const long before = bench::allocations();
    // The step length is fixed, so simulated time advances equally per iteration however long a
    // frame really takes.
    screen.world.step(1.0 / 60.0);
    allocations += bench::allocations() - before;
    ++frames;
  }
  state.counters["objects"] = static_cast<double>(screen.world.objects().size());
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}
BENCHMARK(BM_SteadyFrameGameSceneAndMap);

// The same frame with the feedback looks at work: the home button held down (drawn pressed)
// and a map ease running, started again whenever it has cleared.
void BM_SteadyFrameHeldButtonAndMapEase(benchmark::State& state) {
  GameScreen screen;
  engine::GameObject* button = screen.world.findObject("Canvas/ReturnButton");
  engine::Vec2 centre;
  std::vector<game::MapEaseIn*> eases;
  screen.world.findComponents(eases);
  // The order of the tests matters: the button is dereferenced only after its null check, and
  // centre is used only once the call has reported success.
  if (button == nullptr || eases.empty() || !engine::elementCentreOnScreen(*button, centre)) {
    state.SkipWithError("no home button or map ease on the game screen");
    return;
  }
  // No release follows, so the button stays held through the loop. The single step after it lets
  // the world take in the press before counting starts.
  screen.world.input().press(centre);
  screen.world.step(1.0 / 60.0);
  long allocations = 0;
  long frames = 0;
  for (auto _ : state) {
    // Restarting before the counter is read keeps what begin() allocates out of the figure, though
    // its time still counts towards the loop.
    if (eases.front()->alpha() <= 0.0f) {
      eases.front()->begin();
    }
    const long before = bench::allocations();
    screen.world.step(1.0 / 60.0);
    // Nothing is drawn in this world, so the pressed look is asked for by hand. The button must
    // carry an Image, since the component is dereferenced unchecked.
    engine::pressedLook(*button->getComponent<engine::Image>(), screen.world.input());
    allocations += bench::allocations() - before;
    ++frames;
  }
  // A check on the run itself: 0 here means the button was no longer held at the end and the
  // figures do not describe a held button.
  state.counters["held"] = screen.world.input().heldButton() != nullptr ? 1 : 0;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}
BENCHMARK(BM_SteadyFrameHeldButtonAndMapEase);

}  // namespace

BENCHMARK_MAIN();
