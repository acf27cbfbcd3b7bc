// One headless frame of a busy scene, and the ray cast of one tap, with the heap allocations
// each makes.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/world.h"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

// Counting allocations: g++ sees malloc and free through the inlined operators and takes them
// for a mismatched pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

// Something that runs every frame, as game components do.
struct Spinner : engine::Component {
  void update() override {
    engine::Transform& t = gameObject().transform();
    t.setLocalEulerAngles({0.0f, static_cast<float>(world().frameCount() % 360), 0.0f});
  }
};

struct BusyScene {
  engine::MemoryFileSystem files;
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  engine::World world{files, store, services};

  BusyScene() {
    auto& camera = world.createObject("Camera").addComponent<engine::Camera>();
    camera.main = true;
    for (int i = 0; i < 200; ++i) {
      engine::GameObject& object = world.createObject("Object" + std::to_string(i));
      object.transform().setLocalPosition(
          {static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 5.0f, 20.0f});
      if (i < 50) {
        object.addComponent<engine::BoxCollider>();
      }
      if (i % 4 == 0) {
        object.addComponent<Spinner>();
      }
    }
    for (int i = 0; i < 5; ++i) {
      world.step(1.0 / 60.0);
    }
  }
};

void BM_SteadyFrame(benchmark::State& state) {
  BusyScene scene;
  long allocations = 0;
  long frames = 0;
  for (auto _ : state) {
    long before = gAllocations.load();
    scene.world.step(1.0 / 60.0);
    allocations += gAllocations.load() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}
BENCHMARK(BM_SteadyFrame);

void BM_TapRaycast200Colliders(benchmark::State& state) {
  BusyScene scene;
  for (int i = 50; i < 200; ++i) {
    scene.world.findObject("Object" + std::to_string(i))->addComponent<engine::SphereCollider>();
  }
  engine::Camera* camera = engine::Camera::mainCamera(scene.world);
  engine::Ray ray = camera->screenPointToRay({540.0f, 900.0f});
  long allocations = 0;
  long casts = 0;
  for (auto _ : state) {
    long before = gAllocations.load();
    engine::RaycastHit hit;
    benchmark::DoNotOptimize(engine::raycast(scene.world, ray, 1000.0f, hit));
    allocations += gAllocations.load() - before;
    ++casts;
  }
  state.counters["colliders"] = static_cast<double>(scene.world.index().colliders.size());
  state.counters["allocs_per_cast"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(casts));
}
BENCHMARK(BM_TapRaycast200Colliders);

}  // namespace

BENCHMARK_MAIN();
