// A software-rendered frame at 540 × 960: a map of about 2,000 triangles under a full UI (an
// item bar of atlas images, a message box with Japanese lines, buttons), and the parts alone
// for the share each takes. Reports the median and 99th percentile of the frame times, and the
// heap allocations of a steady frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/key_value_store.h"
#include "engine/render.h"
#include "engine/system_services.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "platform/posix/posix_file_system.h"
#include "platform/sdl/meshes.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/sdl_renderer.h"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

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

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct MapScene {
  platform::PosixFileSystem files{MERIVANE_SOURCE_ROOT "/tests/fixtures/render"};
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  engine::World world{files, store, services};
  engine::GameObject* room = nullptr;
  engine::GameObject* ui = nullptr;
  engine::Text* message = nullptr;
  int triangles = 0;

  MapScene() {
    world.setScreenSize({kWidth, kHeight});
    world.renderSettings().skybox = world.materials().load("Materials/Sky");
    engine::GameObject& camera = world.createObject("Camera");
    camera.transform().setLocalPosition({0, 1.5f, -8});
    camera.addComponent<engine::Camera>().main = true;
    room = &world.createObject("Room");
    auto add = [&](engine::MeshShape shape, engine::Vec3 at, engine::Vec3 scale,
                   const char* material) {
      engine::GameObject& o = world.createObject("Piece", room);
      o.transform().setLocalPosition(at);
      o.transform().setLocalScale(scale);
      o.transform().setLocalEulerAngles({0, at.x * 20.0f, 0});
      auto& mesh = o.addComponent<engine::MeshRenderer>();
      mesh.shape = shape;
      mesh.material = material;
      triangles += static_cast<int>(platform::primitiveMesh(shape).triangles.size());
    };
    add(engine::MeshShape::Plane, {0, 0, 0}, {1, 1, 1}, "Materials/Floor");
    add(engine::MeshShape::Cube, {0, 3, 6}, {12, 6, 0.5f}, "Materials/Wall");
    for (int i = 0; i < 100; ++i) {
      add(engine::MeshShape::Cube, {static_cast<float>(i % 10) - 4.5f, 0.3f * (i / 10), 3},
          {0.4f, 0.25f, 0.4f}, "Materials/Box");
    }
    add(engine::MeshShape::Sphere, {-2, 1, 0}, {1, 1, 1}, "Materials/White");
    add(engine::MeshShape::Capsule, {2, 1, 0}, {0.6f, 0.6f, 0.6f}, "Materials/White");

    ui = &world.createObject("Canvas");
    ui->addComponent<engine::Canvas>();
    auto& scaler = ui->addComponent<engine::CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    scaler.matchWidthOrHeight = 1;
    auto element = [&](engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size) {
      engine::GameObject& o = world.createObject("Element", ui);
      engine::RectTransform& r = o.transform().makeRect();
      r.anchorMin = r.anchorMax = anchor;
      r.anchoredPosition = at;
      r.sizeDelta = size;
      return &o;
    };
    for (int i = 0; i < 8; ++i) {
      auto& slot =
          element({0, 0}, {80.0f + 130.0f * i, 120}, {120, 120})->addComponent<engine::Image>();
      slot.setSprite(world.sprites().load(i % 2 ? "Sprite/Atlas#red" : "Sprite/Atlas#blue"));
      auto& label =
          element({0, 0}, {80.0f + 130.0f * i, 40}, {120, 40})->addComponent<engine::Text>();
      label.text = "アイテム" + std::to_string(i + 1);
      label.fontSize = 24;
      label.alignment = engine::TextAnchor::MiddleCenter;
    }
    element({0.5f, 0.5f}, {0, -300}, {1000, 400})->addComponent<engine::Image>().tint = {0, 0, 0,
                                                                                         0.7f};
    message = &element({0.5f, 0.5f}, {0, -300}, {960, 360})->addComponent<engine::Text>();
    message->text =
        "古い木箱の中に、小さな鍵が入っていた。\nどこかの扉に合いそうだ。\nThe key is cold.";
    message->fontSize = 40;
    for (int i = 0; i < 3; ++i) {
      element({1, 1}, {-100.0f - 160.0f * i, -100}, {140, 140})
          ->addComponent<engine::Image>()
          .tint = {1, 1, 1, 0.8f};
    }
    world.step(1.0 / 60.0);
  }
};

enum class Part { Whole, Meshes, Ui, Sky };

void frames(benchmark::State& state, Part part, bool newText) {
  MapScene scene;
  platform::OffscreenTarget target(kWidth, kHeight);
  platform::SdlRenderer renderer(target.renderer(), scene.files, {});
  scene.ui->setActive(part == Part::Whole || part == Part::Ui);
  scene.room->setActive(part == Part::Whole || part == Part::Meshes);
  renderer.render(scene.world, true);
  std::vector<double> times;
  times.reserve(100000);
  long allocations = 0;
  int n = 0;
  for (auto _ : state) {
    if (newText) {
      scene.message->text = "扉が開いた。" + std::to_string(n);
      ++n;
    }
    long before = gAllocations.load();
    auto start = std::chrono::steady_clock::now();
    renderer.render(scene.world, true);
    auto end = std::chrono::steady_clock::now();
    allocations += gAllocations.load() - before;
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

// A still screen: the frame is described and found unchanged, nothing is rasterised.
void BM_StillFrame(benchmark::State& state) {
  MapScene scene;
  platform::OffscreenTarget target(kWidth, kHeight);
  platform::SdlRenderer renderer(target.renderer(), scene.files, {});
  renderer.render(scene.world, true);
  long before = gAllocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(renderer.render(scene.world));
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_Frame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameMeshesOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameUiOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameSkyOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameUiNewText)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
