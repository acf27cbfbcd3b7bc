// What the animation pass costs in a frame, and whether a steady frame allocates.
//
//   animation_bench [--benchmark_filter=...]
//
// A world of 200 objects, each with an animation player, of which some play looping clips
// (20 clips of position, rotation, scale and colour curves on the object and a child, with an
// event per cycle). Each iteration is one whole world step of 1/60 s. "allocs/frame" counts
// the heap allocations of the timed steps; the goal is 0.

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"

#include <string>
#include <vector>

#include "engine/animation/animation_player.h"
#include "engine/colored.h"
#include "engine/component_registry.h"
#include "engine/world.h"

namespace {

constexpr int kObjects = 200;
constexpr int kClips = 20;

class Tint : public engine::Component, public engine::Colored {
 public:
  engine::Color value;
  engine::Color color() const override { return value; }
  void setColor(engine::Color color) override { value = color; }
};

class Counter : public engine::Component {
 public:
  int ticks = 0;
  void tick(int n) { ticks += n; }
  const engine::HandlerTable* handlerTable() const override {
    static constexpr engine::HandlerEntry kEntries[] = {
        engine::bindHandler<&Counter::tick>("tick")};
    static constexpr engine::HandlerTable kTable{kEntries, nullptr};
    return &kTable;
  }
};

std::string clipText(int index) {
  std::string d = std::to_string(0.5 + 0.1 * index);
  return R"({"duration": )" + d + R"(, "wrap": "loop", "curves": [
    {"property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.25, "v": [1, 2, 3]},
                                      {"t": )" +
         d + R"(, "v": [0, 0, 0]}]},
    {"property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": )" +
         d + R"(, "v": [0, 360, 0]}]},
    {"path": "Child", "property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": )" +
         d +
         R"(, "v": [2, 2, 2]}]},
    {"path": "Child", "property": "active", "keys": [{"t": 0, "v": true}]},
    {"property": "color", "keys": [{"t": 0, "v": [1, 1, 1, 1]}, {"t": )" +
         d +
         R"(, "v": [0, 0, 0, 0]}]}],
    "events": [{"t": 0.1, "handler": "tick", "arg": 1}]})";
}

struct Scene {
  engine::MemoryFileSystem files;
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  engine::World world{files, store, services};

  explicit Scene(int playing) {
    for (int c = 0; c < kClips; ++c) {
      files.add("Anim/Bench/Clip" + std::to_string(c) + ".json", clipText(c));
    }
    for (int i = 0; i < kObjects; ++i) {
      engine::GameObject& object = world.createObject("Object" + std::to_string(i));
      world.createObject("Child", &object);
      object.addComponent<Tint>();
      object.addComponent<Counter>();
      auto& player = object.addComponent<engine::AnimationPlayer>();
      player.addState("Move", "Anim/Bench/Clip" + std::to_string(i % kClips));
      if (i < playing) {
        player.play("Move");
      }
    }
    // Warm up: first advances, first events, every buffer at its size.
    for (int f = 0; f < 120; ++f) {
      world.step(1.0 / 60.0);
    }
  }
};

void BM_AnimationFrame(benchmark::State& state) {
  long setupBefore = bench::allocations();
  Scene scene(static_cast<int>(state.range(0)));
  // Shows that the counter sees allocations at all.
  long setup = bench::allocations() - setupBefore;
  long allocations = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    long before = bench::allocations();
    scene.world.step(1.0 / 60.0);
    allocations += bench::allocations() - before;
    ++frames;
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  state.counters["allocs/setup"] = benchmark::Counter(static_cast<double>(setup));
  state.counters["diagnostics"] =
      benchmark::Counter(static_cast<double>(scene.world.diagnostics().entries().size()));
  state.SetLabel(std::to_string(state.range(0)) + " of " + std::to_string(kObjects) +
                 " objects playing");
}
BENCHMARK(BM_AnimationFrame)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
