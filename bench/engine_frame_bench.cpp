// One headless frame of a busy scene, and the ray cast of one tap, with the heap allocations
// each makes.

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/animation_player.h"
#include "engine/audio/audio_source.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/world.h"
#include "platform/headless/headless_audio.h"
#include "tests/support/sound_files.h"

namespace {

// Something that runs every frame, as game components do.
struct Spinner : engine::Component {
  void update() override {
    engine::Transform& t = gameObject().transform();
    // The angle is one degree per frame, wrapping from 359 back to 0, so each update sets a
    // different rotation from the one before.
    t.setLocalEulerAngles({0.0f, static_cast<float>(world().frameCount() % 360), 0.0f});
  }
};

// `seconds` of silent 8-bit mono sound at 8000 Hz.
std::string wavHeader(int seconds) {
  // At 8 bits mono a sample is one byte, so 2 seconds come to 16000 samples.
  return soundfiles::silentWav(1, 8000, 8, 8000u * static_cast<std::size_t>(seconds));
}

// 200 objects: 50 with colliders, 50 turning every frame, 20 playing a looping animation with an
// event, and one carrying 8 audio sources, one of them playing a looping clip.
struct BusyScene {
  // Order matters here: the audio takes the files, and the world takes the files, store and
  // services by name, so they are built first and, being destroyed in reverse, outlive the world.
  engine::MemoryFileSystem files;
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  platform::HeadlessAudio audio{files};
  engine::World world{files, store, services};

  BusyScene() {
    world.setAudio(&audio);
    files.add("Anim/Bob.json", R"({"duration": 1.0, "wrap": "loop", "curves": [
        {"property": "position", "keys": [{"t": 0, "v": [0, 0, 20]}, {"t": 0.5, "v": [0, 1, 20]},
                                          {"t": 1, "v": [0, 0, 20]}]},
        {"property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 1, "v": [2, 2, 2]}]}]})");
    files.add("Sounds/hum.wav", wavHeader(2));
    auto& camera = world.createObject("Camera").addComponent<engine::Camera>();
    camera.main = true;
    for (int i = 0; i < 200; ++i) {
      engine::GameObject& object = world.createObject("Object" + std::to_string(i));
      // Lays the objects out in 10 rows of 20 at depth 20, with x from -10 to 9 and y from -5 to
      // 4. Object 47 gets x = 7 - 10 = -3 and, by integer division, y = 2 - 5 = -3.
      object.transform().setLocalPosition(
          {static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 5.0f, 20.0f});
      if (i < 50) {
        object.addComponent<engine::BoxCollider>();
      }
      // Every fourth object turns, so the groups overlap: 13 of the 50 with colliders and 5 of the
      // 20 animated ones also spin.
      if (i % 4 == 0) {
        object.addComponent<Spinner>();
      }
      if (i >= 100 && i < 120) {
        auto& player = object.addComponent<engine::AnimationPlayer>();
        player.addState("Bob", "Anim/Bob");
        player.play("Bob");
      }
    }
    engine::GameObject& speaker = world.createObject("Speaker");
    for (int i = 0; i < 8; ++i) {
      auto& source = speaker.addComponent<engine::AudioSource>();
      source.setClip(engine::loadAudioClip(world, "Sounds/hum"));
      source.setLoop(true);
      if (i == 0) {
        source.play();
      }
    }
    // Untimed steps, so that work done only in the first frames stays out of the measurements.
    for (int i = 0; i < 5; ++i) {
      world.step(1.0 / 60.0);
    }
  }
};

// The scene is built before the timing loop, and the counter is read right before and after each
// step, so setup allocations are left out of the average.
void BM_SteadyFrame(benchmark::State& state) {
  BusyScene scene;
  long allocations = 0;
  long frames = 0;
  for (auto _ : state) {
    long before = bench::allocations();
    scene.world.step(1.0 / 60.0);
    allocations += bench::allocations() - before;
    ++frames;
  }
  // Gathered after the loop, so these vectors do not add to the count. The figures show that the
  // scene was still busy: 20 players on a looping clip, and 8 sources, counted whether playing or
  // not.
  std::vector<engine::AnimationPlayer*> players;
  scene.world.findComponents(players);
  int playing = 0;
  for (auto* player : players) {
    playing += player->isPlaying() ? 1 : 0;
  }
  std::vector<engine::AudioSource*> sources;
  scene.world.findComponents(sources);
  state.counters["animations_playing"] = playing;
  state.counters["audio_sources"] = static_cast<double>(sources.size());
  state.counters["diagnostics"] = static_cast<double>(scene.world.diagnostics().entries().size());
  // An average over all frames, so rare allocations show as a fraction: 3 in 1000 frames give
  // 0.003.
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}
BENCHMARK(BM_SteadyFrame);

void BM_TapRaycast200Colliders(benchmark::State& state) {
  BusyScene scene;
  // Objects 0 to 49 already have box colliders; spheres on the other 150 make 200. The lookup
  // relies on the names BusyScene gives.
  for (int i = 50; i < 200; ++i) {
    scene.world.findObject("Object" + std::to_string(i))->addComponent<engine::SphereCollider>();
  }
  engine::Camera* camera = engine::Camera::mainCamera(scene.world);
  // The ray is made once, and the world is not stepped in the loop, so each iteration times the
  // same cast alone.
  engine::Ray ray = camera->screenPointToRay({540.0f, 900.0f});
  long allocations = 0;
  long casts = 0;
  for (auto _ : state) {
    long before = bench::allocations();
    engine::RaycastHit hit;
    benchmark::DoNotOptimize(engine::raycast(scene.world, ray, 1000.0f, hit));
    allocations += bench::allocations() - before;
    ++casts;
  }
  state.counters["colliders"] = static_cast<double>(scene.world.index().colliders.size());
  state.counters["allocs_per_cast"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(casts));
}
BENCHMARK(BM_TapRaycast200Colliders);

}  // namespace

BENCHMARK_MAIN();
