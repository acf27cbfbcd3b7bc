// The audio manager's frame during a cross-fade (two volume changes a frame, and the stop of
// the other channels at its end), and the header reads that give a clip its length.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/world.h"
#include "game/app/game_components.h"
#include "game/audio/my_audio_play_manager.h"
#include "platform/headless/headless_audio.h"
#include "tests/support/sound_files.h"

namespace {

// A silent 16-bit mono WAVE file at 22050 Hz.
std::string wavOf(std::uint32_t samples) {
  return soundfiles::silentWav(1, 22050, 16, samples);
}

struct SoundWorld {
  engine::MemoryFileSystem files;
  platform::HeadlessAudio audio{files};
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  engine::World world{files, store, services};

  SoundWorld() {
    files.add("MusicFile/Bgm/ha_bgm1.wav", wavOf(22050 * 4));
    files.add("MusicFile/Bgm/ha_bgm2.wav", wavOf(22050 * 4));
    files.add("Scenes/HomeScene.json",
              R"({"objects": [{"id": 1, "name": "Sound",
                  "components": [{"type": "MyAudioPlayManager"}]}]})");
    game::registerGameComponents(world.registry());
    world.setAudio(&audio);
    world.loadSceneNow("HomeScene");
  }
};

void BM_CrossFadeFrame(benchmark::State& state) {
  SoundWorld t;
  game::MyAudioPlayManager& manager = *game::MyAudioPlayManager::m_instance;
  int frame = 0;
  int track = 1;
  for (auto _ : state) {
    // A new cross-fade every 51 frames keeps every frame a fading one.
    if (frame++ % 51 == 0) {
      track = 3 - track;
      manager.playBackMusic(track);
    }
    t.world.step(1.0 / 60.0);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CrossFadeFrame);

void BM_WavLength(benchmark::State& state) {
  const std::string file = wavOf(22050);
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::readWavInfo(file));
  }
}
BENCHMARK(BM_WavLength);

void BM_OggPageChecksum(benchmark::State& state) {
  const std::string page(4096, 'x');
  for (auto _ : state) {
    benchmark::DoNotOptimize(platform::oggPageChecksum(page));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
}
BENCHMARK(BM_OggPageChecksum);

}  // namespace

BENCHMARK_MAIN();
