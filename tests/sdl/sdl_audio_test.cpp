#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_source.h"
#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "engine/world.h"
#include "platform/headless/headless_audio.h"
#include "platform/posix/posix_file_system.h"

namespace {

// The game's own sounds, played through SDL's silent "dummy" device or through no device.
struct AudioWorld {
  platform::PosixFileSystem files{MERIVANE_SOURCE_RESOURCES};
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  platform::SdlAudio audio;
  engine::World world{files, store, services};

  explicit AudioWorld(bool device) : audio(files, device) { world.setAudio(&audio); }
  engine::AudioSource& source(const char* name) {
    return world.createObject(name).addComponent<engine::AudioSource>();
  }
};

TEST(SdlAudio, WithoutADeviceClipsLoadAndNothingSounds) {
  AudioWorld t(false);
  EXPECT_FALSE(t.audio.hasDevice());
  platform::HeadlessAudio reference(t.files);
  auto clip = t.audio.loadClip("MusicFile/EventSe/e_se1", t.world.diagnostics());
  auto expected = reference.loadClip("MusicFile/EventSe/e_se1", t.world.diagnostics());
  ASSERT_NE(clip, nullptr);
  ASSERT_NE(expected, nullptr);
  EXPECT_DOUBLE_EQ(clip->lengthSeconds(), expected->lengthSeconds());
  EXPECT_EQ(t.audio.loadClip("MusicFile/EventSe/e_se1", t.world.diagnostics()), clip);
  EXPECT_EQ(t.audio.loadClip("MusicFile/EventSe/none", t.world.diagnostics()), nullptr);
  EXPECT_EQ(t.audio.loadClip("../resources/MusicFile/EventSe/e_se1", t.world.diagnostics()),
            nullptr);
  auto& source = t.source("Speaker");
  source.setClip(clip);
  source.play();
  source.playOneShot(clip);
  source.setVolume(0.5f);
  source.stop();
  EXPECT_EQ(t.audio.channelsPlaying(), 0);
  EXPECT_TRUE(t.world.diagnostics().entries().empty());
}

TEST(SdlAudio, VoicesReplaceOneShotsOverlapAndStopEndsBoth) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioWorld t(true);
  ASSERT_TRUE(t.audio.hasDevice()) << t.audio.deviceError();
  auto music = t.audio.loadClip("MusicFile/Bgm/ha_bgm1", t.world.diagnostics());
  // A long clip as the effect too, so that none ends by itself while the test counts.
  auto effect = t.audio.loadClip("MusicFile/Bgm/ha_bgm2", t.world.diagnostics());
  ASSERT_NE(music, nullptr);
  ASSERT_NE(effect, nullptr);
  EXPECT_GT(music->lengthSeconds(), 1.0);

  auto& radio = t.source("Radio");
  radio.setClip(music);
  radio.setLoop(true);
  radio.play();
  EXPECT_EQ(t.audio.channelsPlaying(), 1);
  // Playing again replaces the voice's sound instead of adding one.
  radio.play();
  EXPECT_EQ(t.audio.channelsPlaying(), 1);
  radio.playOneShot(effect);
  radio.playOneShot(effect);
  EXPECT_EQ(t.audio.channelsPlaying(), 3);

  auto& other = t.source("Other");
  other.setClip(music);
  other.setLoop(true);
  other.play();
  EXPECT_EQ(t.audio.channelsPlaying(), 4);
  radio.stop();
  EXPECT_EQ(t.audio.channelsPlaying(), 1);
  // Past the first channels the mixer grows rather than cutting a sound off.
  for (int i = 0; i < 20; ++i) {
    other.playOneShot(effect);
  }
  EXPECT_EQ(t.audio.channelsPlaying(), 21);
  t.world.destroy(other.gameObject());
  t.world.step(1.0 / 60.0);
  EXPECT_EQ(t.audio.channelsPlaying(), 0);
  EXPECT_TRUE(t.world.diagnostics().entries().empty());
}

}  // namespace
