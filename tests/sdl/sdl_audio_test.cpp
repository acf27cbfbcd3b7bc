#include "platform/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "engine/world.h"
#include "platform/headless/headless_audio.h"
#include "platform/posix/posix_file_system.h"

namespace {

constexpr const char* kFixtureSounds = MERIVANE_TEST_FIXTURES "/audio";

// Sounds played through SDL's silent "dummy" device (which still plays them in real time) or
// through no device: by default the game's own.
struct AudioWorld {
  platform::PosixFileSystem files;
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  platform::SdlAudio audio;
  engine::World world{files, store, services};

  explicit AudioWorld(bool device, const char* root = MERIVANE_SOURCE_RESOURCES,
                      bool decodeOgg = true,
                      const char* mixerSoname = platform::SdlAudio::kMixerSoname)
      : files(root), audio(files, device, decodeOgg, mixerSoname) {
    world.setAudio(&audio);
  }
  engine::AudioSource& source(const char* name) {
    return world.createObject(name).addComponent<engine::AudioSource>();
  }
  // Waits until no more than `channels` mixer channels sound; false after five seconds.
  bool waitUntilPlaying(int channels) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio.channelsPlaying() > channels) {
      if (std::chrono::steady_clock::now() > deadline) {
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
};

void useDummyDevice() {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The length the headless front end gives the clip at `path` of `files`.
double headlessLength(const engine::FileSystem& files, const char* path) {
  platform::HeadlessAudio reference(files);
  engine::Diagnostics diagnostics;
  auto clip = reference.loadClip(path, diagnostics);
  return clip != nullptr ? clip->lengthSeconds() : -1.0;
}

TEST(SdlAudio, WithoutADeviceClipsLoadAndNothingSounds) {
  AudioWorld t(false);
  EXPECT_FALSE(t.audio.hasDevice());
  EXPECT_FALSE(t.audio.decodesOgg());
  // An effect (WAV) and a music track (Ogg): their lengths as the headless front end reads them.
  for (const char* path : {"MusicFile/EventSe/e_se1", "MusicFile/Bgm/ha_bgm1"}) {
    auto clip = t.audio.loadClip(path, t.world.diagnostics());
    ASSERT_NE(clip, nullptr) << path;
    EXPECT_GT(clip->lengthSeconds(), 0.0) << path;
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), headlessLength(t.files, path)) << path;
  }
  auto clip = t.audio.loadClip("MusicFile/EventSe/e_se1", t.world.diagnostics());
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
  useDummyDevice();
  AudioWorld t(true);
  ASSERT_TRUE(t.audio.hasDevice()) << t.audio.deviceError();
  auto music = t.audio.loadClip("MusicFile/Bgm/ha_bgm1", t.world.diagnostics());
  // A long clip as the effect too, so that none ends by itself while the test counts.
  auto effect = t.audio.loadClip("MusicFile/Bgm/ha_bgm2", t.world.diagnostics());
  ASSERT_NE(music, nullptr);
  ASSERT_NE(effect, nullptr);
  EXPECT_GT(music->lengthSeconds(), 1.0);
  // The music is Ogg: decoded, it lasts what the headless front end reads from its pages.
  EXPECT_NEAR(music->lengthSeconds(), headlessLength(t.files, "MusicFile/Bgm/ha_bgm1"), 1e-3);
  EXPECT_NEAR(effect->lengthSeconds(), headlessLength(t.files, "MusicFile/Bgm/ha_bgm2"), 1e-3);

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

TEST(SdlAudio, ShortClipsAreHeldDecodedWhenPlayedAndTheQuietOldestLetGo) {
  useDummyDevice();
  AudioWorld t(true);
  ASSERT_TRUE(t.audio.hasDevice()) << t.audio.deviceError();
  // The first clip decoded takes the whole allowance by itself; the two others fit in it.
  const char* const paths[] = {"MusicFile/EventSe/e_se16", "MusicFile/EventSe/e_se13",
                               "MusicFile/MenuSe/menu1"};
  std::vector<std::shared_ptr<const engine::AudioClip>> clips;
  for (const char* path : paths) {
    clips.push_back(t.audio.loadClip(path, t.world.diagnostics()));
    ASSERT_NE(clips.back(), nullptr) << path;
    // Decoded once when loaded: the length is the mixer's, close to the header's.
    EXPECT_NEAR(clips.back()->lengthSeconds(), headlessLength(t.files, path), 1e-3) << path;
  }
  EXPECT_EQ(t.audio.decodedClips(), 0u);

  // A looping voice keeps its clip however much is held.
  auto& loop = t.source("Loop");
  loop.setClip(clips[0]);
  loop.setLoop(true);
  loop.play();
  auto& speaker = t.source("Speaker");
  speaker.playOneShot(clips[1]);
  EXPECT_TRUE(t.audio.holdsDecoded(*clips[0]));
  EXPECT_TRUE(t.audio.holdsDecoded(*clips[1]));
  EXPECT_FALSE(t.audio.holdsDecoded(*clips[2]));

  // Quiet, the clip played longest ago is let go when another is decoded past the allowance.
  loop.stop();
  speaker.playOneShot(clips[2]);
  EXPECT_FALSE(t.audio.holdsDecoded(*clips[0]));
  EXPECT_TRUE(t.audio.holdsDecoded(*clips[1]));
  EXPECT_TRUE(t.audio.holdsDecoded(*clips[2]));
  // Played again, it is decoded again.
  loop.play();
  EXPECT_TRUE(t.audio.holdsDecoded(*clips[0]));
  EXPECT_EQ(t.audio.voiceState(loop).value_or(platform::SdlAudio::VoiceState{}).sounding, true);
  EXPECT_TRUE(t.world.diagnostics().entries().empty());
}

TEST(SdlAudio, OggClipsLoopAtTheirVolumeAndSoundAsEffects) {
  useDummyDevice();
  AudioWorld t(true, kFixtureSounds);
  ASSERT_TRUE(t.audio.hasDevice()) << t.audio.deviceError();
  ASSERT_TRUE(t.audio.decodesOgg()) << "SDL_mixer was built without Ogg Vorbis";
  auto tick = t.audio.loadClip("Sounds/tick", t.world.diagnostics());
  ASSERT_NE(tick, nullptr);
  EXPECT_NEAR(tick->lengthSeconds(), 0.12, 1e-6) << "the Ogg file comes before the WAV file";

  auto& music = t.source("Music");
  music.setClip(tick);
  music.setLoop(true);
  music.setVolume(0.25f);
  music.play();
  auto& once = t.source("Once");
  once.setClip(tick);
  once.play();
  t.source("Effects").playOneShot(tick);
  EXPECT_EQ(t.audio.channelsPlaying(), 3);
  ASSERT_TRUE(t.audio.voiceState(music));
  EXPECT_FLOAT_EQ(t.audio.voiceState(music)->volume, 0.25f);
  music.setVolume(0.5f);
  EXPECT_FLOAT_EQ(t.audio.voiceState(music)->volume, 0.5f);

  // The clip played once and the effect end by themselves; the looping voice goes on.
  ASSERT_TRUE(t.waitUntilPlaying(1));
  EXPECT_FALSE(t.audio.voiceState(once)->sounding);
  EXPECT_TRUE(t.audio.voiceState(music)->sounding);
  music.stop();
  EXPECT_EQ(t.audio.channelsPlaying(), 0);
  EXPECT_TRUE(t.world.diagnostics().entries().empty());
}

TEST(SdlAudio, BrokenOggFilesAreReportedAndPlayAsSilentClipsOfLengthZero) {
  useDummyDevice();
  for (bool device : {true, false}) {
    // Junk after the capture pattern; the headers of a real file and no page of sound.
    for (const char* path : {"Sounds/junk", "Sounds/cut"}) {
      SCOPED_TRACE(std::string(path) + (device ? " on the dummy device" : " without a device"));
      AudioWorld t(device, kFixtureSounds);
      ASSERT_EQ(t.audio.hasDevice(), device) << t.audio.deviceError();
      auto clip = t.audio.loadClip(path, t.world.diagnostics());
      ASSERT_NE(clip, nullptr);
      EXPECT_EQ(clip->lengthSeconds(), 0.0);
      ASSERT_EQ(t.world.diagnostics().entries().size(), 1u);
      EXPECT_EQ(t.world.diagnostics().entries()[0].where, std::string(path) + ".ogg");

      auto& source = t.source("Speaker");
      source.setClip(clip);
      source.play();
      source.playOneShot(clip);
      EXPECT_EQ(t.audio.channelsPlaying(), 0);
      t.world.step(1.0 / 60.0);
      EXPECT_FALSE(source.isPlaying());
      EXPECT_EQ(t.world.diagnostics().entries().size(), 1u) << "reported once, when loaded";
    }
  }
}

TEST(SdlAudio, WithoutAnOggDecoderWavComesFirstAndOggAloneIsSilent) {
  useDummyDevice();
  AudioWorld t(true, kFixtureSounds, false);
  ASSERT_TRUE(t.audio.hasDevice()) << t.audio.deviceError();
  EXPECT_FALSE(t.audio.decodesOgg());
  auto tick = t.audio.loadClip("Sounds/tick", t.world.diagnostics());
  ASSERT_NE(tick, nullptr);
  EXPECT_NEAR(tick->lengthSeconds(), 0.07, 1e-3) << "the WAV file beside the Ogg one";
  EXPECT_TRUE(t.world.diagnostics().entries().empty());

  // An Ogg file alone keeps the length its header gives, so the game's timing stays the same.
  auto hum = t.audio.loadClip("Sounds/hum", t.world.diagnostics());
  ASSERT_NE(hum, nullptr);
  EXPECT_NEAR(hum->lengthSeconds(), 0.08, 1e-6);
  ASSERT_EQ(t.world.diagnostics().entries().size(), 1u);
  EXPECT_EQ(t.world.diagnostics().entries()[0].where, "Sounds/hum.ogg");

  auto& source = t.source("Speaker");
  source.setClip(hum);
  source.play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(t.audio.channelsPlaying(), 0);
  source.setClip(tick);
  source.play();
  EXPECT_EQ(t.audio.channelsPlaying(), 1);
}

TEST(SdlAudio, LongOggClipsStreamAndACrossFadeKeepsBothVoices) {
  useDummyDevice();
  AudioWorld t(true);
  ASSERT_TRUE(t.audio.hasDevice()) << t.audio.deviceError();
  auto one = t.audio.loadClip("MusicFile/Bgm/ha_bgm1", t.world.diagnostics());
  auto two = t.audio.loadClip("MusicFile/Bgm/ha_bgm2", t.world.diagnostics());
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  ASSERT_GE(one->lengthSeconds(), platform::SdlAudio::kStreamSeconds);
  EXPECT_DOUBLE_EQ(one->lengthSeconds(), headlessLength(t.files, "MusicFile/Bgm/ha_bgm1"));
  EXPECT_FALSE(t.audio.streaming());

  // The first track takes the stream and follows its source's volume.
  auto& first = t.source("First");
  first.setClip(one);
  first.setLoop(true);
  first.setVolume(1.0f);
  first.play();
  EXPECT_TRUE(t.audio.streaming());
  EXPECT_EQ(t.audio.channelsPlaying(), 1);
  // The other track of a cross-fade sounds beside it, from a channel of its own.
  auto& second = t.source("Second");
  second.setClip(two);
  second.setVolume(0.0f);
  second.play();
  EXPECT_EQ(t.audio.channelsPlaying(), 2);
  for (int frame = 1; frame <= 50; ++frame) {
    first.setVolume(1.0f - 0.02f * static_cast<float>(frame));
    second.setVolume(0.02f * static_cast<float>(frame));
  }
  ASSERT_TRUE(t.audio.voiceState(first));
  ASSERT_TRUE(t.audio.voiceState(second));
  EXPECT_TRUE(t.audio.voiceState(first)->sounding);
  EXPECT_TRUE(t.audio.voiceState(second)->sounding);
  EXPECT_NEAR(t.audio.voiceState(first)->volume, 0.0f, 1.0f / 128);
  EXPECT_NEAR(t.audio.voiceState(second)->volume, 1.0f, 1.0f / 128);
  // The faded track stops; the stream is free for the next long clip played.
  first.stop();
  EXPECT_FALSE(t.audio.streaming());
  EXPECT_EQ(t.audio.channelsPlaying(), 1);
  first.setClip(two);
  first.setVolume(0.5f);
  first.play();
  EXPECT_TRUE(t.audio.streaming());
  EXPECT_FLOAT_EQ(t.audio.voiceState(first)->volume, 0.5f);
  EXPECT_EQ(t.audio.channelsPlaying(), 2);
  // A voice that plays a short clip gives the stream up.
  auto tick = t.audio.loadClip("MusicFile/EventSe/e_se1", t.world.diagnostics());
  ASSERT_NE(tick, nullptr);
  first.setClip(tick);
  first.setLoop(true);
  first.play();
  EXPECT_FALSE(t.audio.streaming());
  EXPECT_TRUE(t.audio.voiceState(first)->sounding);
  t.world.destroy(first.gameObject());
  t.world.destroy(second.gameObject());
  t.world.step(1.0 / 60.0);
  EXPECT_EQ(t.audio.channelsPlaying(), 0);
  EXPECT_TRUE(t.world.diagnostics().entries().empty());
}

TEST(SdlAudio, ADeviceOpenedLaterPlaysWhatIsPlayingByThen) {
  useDummyDevice();
  AudioWorld t(false);
  ASSERT_FALSE(t.audio.hasDevice());
  auto music = t.audio.loadClip("MusicFile/Bgm/ha_bgm1", t.world.diagnostics());
  auto effect = t.audio.loadClip("MusicFile/EventSe/e_se1", t.world.diagnostics());
  ASSERT_NE(music, nullptr);
  ASSERT_NE(effect, nullptr);
  const double musicLength = music->lengthSeconds();
  const double effectLength = effect->lengthSeconds();
  auto& radio = t.source("Radio");
  radio.setClip(music);
  radio.setLoop(true);
  radio.play();
  radio.setVolume(0.25f);
  auto& loop = t.source("Loop");
  loop.setClip(effect);
  loop.setLoop(true);
  loop.play();
  auto& stopped = t.source("Stopped");
  stopped.setClip(effect);
  stopped.setLoop(true);
  stopped.play();
  stopped.stop();
  auto& gone = t.source("Gone");
  gone.setClip(effect);
  gone.setLoop(true);
  gone.play();
  t.world.destroy(gone.gameObject());
  t.world.step(1.0 / 60.0);
  EXPECT_EQ(t.audio.channelsPlaying(), 0);

  ASSERT_TRUE(t.audio.openDevice(t.world.diagnostics())) << t.audio.deviceError();
  EXPECT_TRUE(t.audio.hasDevice());
  EXPECT_TRUE(t.audio.decodesOgg());
  // The voices still playing start, at the volume they were last given; the lengths stay.
  EXPECT_EQ(t.audio.channelsPlaying(), 2);
  EXPECT_TRUE(t.audio.streaming());
  ASSERT_TRUE(t.audio.voiceState(radio));
  EXPECT_FLOAT_EQ(t.audio.voiceState(radio)->volume, 0.25f);
  ASSERT_TRUE(t.audio.voiceState(loop));
  EXPECT_TRUE(t.audio.voiceState(loop)->sounding);
  EXPECT_FALSE(t.audio.voiceState(stopped));
  EXPECT_EQ(music->lengthSeconds(), musicLength);
  EXPECT_EQ(effect->lengthSeconds(), effectLength);
  // Clips loaded from now on are decoded at once, and one-shots sound.
  auto other = t.audio.loadClip("MusicFile/EventSe/e_se2", t.world.diagnostics());
  ASSERT_NE(other, nullptr);
  loop.playOneShot(other);
  EXPECT_EQ(t.audio.channelsPlaying(), 3);
  EXPECT_TRUE(t.audio.openDevice(t.world.diagnostics())) << "a second call changes nothing";
  EXPECT_EQ(t.audio.channelsPlaying(), 3);
  EXPECT_TRUE(t.world.diagnostics().entries().empty());
}

// SDL_mixer is loaded by its soname when the device opens. A machine without it (a name no
// library has) or whose library of that name is not SDL_mixer (SDL itself, which has none of its
// functions) gets no device and is told why; the game runs as without a device: clips load with
// their header's length, voices are kept for a device that never comes, nothing sounds.
TEST(SdlAudio, WithoutSdlMixerNoDeviceOpensAndTheGameRunsSilent) {
  useDummyDevice();
  struct Case {
    const char* soname;
    const char* why;
  };
  const Case cases[] = {
      {"libmerivane-no-such-mixer.so.0", "cannot load SDL_mixer: "},
      {"libSDL2-2.0.so.0", "libSDL2-2.0.so.0: SDL_mixer has no Mix_Init"},
  };
  for (const Case& c : cases) {
    AudioWorld t(true, MERIVANE_SOURCE_RESOURCES, true, c.soname);
    EXPECT_FALSE(t.audio.hasDevice()) << c.soname;
    EXPECT_FALSE(t.audio.decodesOgg()) << c.soname;
    EXPECT_EQ(t.audio.deviceError().find(c.why), 0u) << t.audio.deviceError();
    EXPECT_NE(t.audio.deviceError().find(c.soname), std::string::npos) << t.audio.deviceError();
    auto music = t.audio.loadClip("MusicFile/Bgm/ha_bgm1", t.world.diagnostics());
    auto effect = t.audio.loadClip("MusicFile/EventSe/e_se1", t.world.diagnostics());
    ASSERT_NE(music, nullptr) << c.soname;
    ASSERT_NE(effect, nullptr) << c.soname;
    EXPECT_DOUBLE_EQ(music->lengthSeconds(), headlessLength(t.files, "MusicFile/Bgm/ha_bgm1"));
    EXPECT_DOUBLE_EQ(effect->lengthSeconds(), headlessLength(t.files, "MusicFile/EventSe/e_se1"));
    auto& radio = t.source("Radio");
    radio.setClip(music);
    radio.setLoop(true);
    radio.play();
    radio.setVolume(0.5f);
    radio.playOneShot(effect);
    t.world.step(1.0 / 60.0);
    EXPECT_EQ(t.audio.channelsPlaying(), 0) << c.soname;
    EXPECT_FALSE(t.audio.streaming()) << c.soname;
    EXPECT_FALSE(t.audio.voiceState(radio)) << c.soname;
    EXPECT_FALSE(t.audio.openDevice(t.world.diagnostics())) << "tried again: " << c.soname;
    EXPECT_EQ(t.audio.deviceError().find(c.why), 0u) << t.audio.deviceError();
    radio.stop();
    EXPECT_TRUE(t.world.diagnostics().entries().empty()) << c.soname;
  }
}

}  // namespace

namespace {

TEST(SdlAudio, MissingSoundsAreReportedOncePerPath) {
  // A content folder whose music is gone and whose effect is a folder.
  const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) /
                                     ("sdl_missing_sounds_" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "MusicFile/EventSe/e_se3.wav");
  AudioWorld t(false, root.c_str());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(engine::loadAudioClip(t.world, "MusicFile/EventSe/e_se3"), nullptr);
    EXPECT_EQ(engine::loadAudioClip(t.world, "MusicFile/Bgm/ha_bgm1"), nullptr);
  }
  const auto& entries = t.world.diagnostics().entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].where, "MusicFile/EventSe/e_se3");
  EXPECT_NE(entries[0].what.find("MusicFile/EventSe/e_se3.wav a folder, not a file"),
            std::string::npos)
      << entries[0].what;
  EXPECT_EQ(entries[1].where, "MusicFile/Bgm/ha_bgm1");
  EXPECT_NE(entries[1].what.find("MusicFile/Bgm/ha_bgm1.ogg not found"), std::string::npos);
  std::filesystem::remove_all(root);
}

}  // namespace
