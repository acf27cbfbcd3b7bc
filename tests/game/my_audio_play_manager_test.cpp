/*
 * Plays the sound manager against a logging audio backend and checks what sounds, how loud and in
 * which frame. A SoundWorld holds short silent files, loads a home scene with the manager and then
 * steps frame by frame, since the fades advance by a fixed amount per frame. Six channels carry
 * music, one event effects and one menu effects. Starting or stopping music begins a fade-out that
 * ends, 51 frames later, by stopping every music channel except the current one. Creation begins
 * such a fade too, so most music tests call settle() before they count frames.
 */
#include "game/audio/my_audio_play_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/world.h"
#include "game/app/game_components.h"
#include "platform/headless/headless_audio.h"
#include "platform/posix/posix_file_system.h"
#include "tests/support/sound_files.h"

namespace {

using engine::AudioSource;
using game::MyAudioPlayManager;
using platform::AudioEventKind;
using platform::AudioLogEntry;

// The sound channels in the order the manager adds them to its object.
constexpr int kSe = 7;
// These numbers start at 1, as in channel(). The backend's log counts channels from 0, so the
// tests add 1 to its index.
constexpr int kMenu = 8;
// Volumes are single-precision sums of 0.02; the figures below are the decimal ones.
constexpr float kNear = 1e-5f;

// A silent 8-bit mono WAVE file at 100 samples per second.
std::string wavOf(double seconds) {
  // At 100 samples per second, 20.0 seconds become 2000 samples.
  return soundfiles::silentWav(1, 100, 8, static_cast<std::size_t>(seconds * 100.0));
}

struct SoundWorld {
  // Order matters: the audio backend reads from the files, and the world uses everything above it.
  // As the last member the world is destroyed first, while the backend it points to still exists.
  engine::MemoryFileSystem files;
  platform::HeadlessAudio audio{files};
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  engine::World world{files, store, services};

  explicit SoundWorld(const std::string& home = R"({"objects": [
      {"id": 1, "name": "Sound", "components": [{"type": "MyAudioPlayManager"}]}]})") {
    files.add("MusicFile/Bgm/ha_bgm1.wav", wavOf(20.0));
    files.add("MusicFile/Bgm/ha_bgm2.wav", wavOf(5.0));
    // Only these event effects exist; the tests ask for number 99 to get a missing one.
    for (int n : {1, 2, 3, 16}) {
      files.add("MusicFile/EventSe/e_se" + std::to_string(n) + ".wav", wavOf(0.3));
    }
    for (int n = 1; n <= 4; ++n) {
      files.add("MusicFile/MenuSe/menu" + std::to_string(n) + ".wav", wavOf(0.2));
    }
    files.add("Scenes/HomeScene.json", home);
    game::registerGameComponents(world.registry());
    // Set before the scene load, which creates the manager and its channels.
    world.setAudio(&audio);
    // EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(world.loadSceneNow("HomeScene"));
  }

  // Needs a live instance, so call it only once the home scene has loaded.
  MyAudioPlayManager& m() { return *MyAudioPlayManager::m_instance; }
  /// Channel 1 to 6 (music), 7 (event effects) or 8 (menu effects).
  AudioSource& channel(int no) {
    // Pointers to the manager's members in channel order, so channel 7 is entry 6, SEsource. The
    // number must be from 1 to 8.
    static engine::Ref<AudioSource> MyAudioPlayManager::*const kChannels[] = {
        &MyAudioPlayManager::BGMsource1, &MyAudioPlayManager::BGMsource2,
        &MyAudioPlayManager::BGMsource3, &MyAudioPlayManager::BGMsource4,
        &MyAudioPlayManager::BGMsource5, &MyAudioPlayManager::BGMsource6,
        &MyAudioPlayManager::SEsource,   &MyAudioPlayManager::SE_menu_source};
    return *(m().*kChannels[no - 1]);
  }
  // Sixty frames are one second of game time. Fades go by the number of frames, playing clips by
  // the time passed.
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      world.step(1.0 / 60.0);
    }
  }
  /// Log entries of one kind from entry `from` on.
  std::vector<AudioLogEntry> logged(AudioEventKind kind, size_t from = 0) const {
    // With `from` set to an earlier log size, only what was logged since then is returned.
    std::vector<AudioLogEntry> found;
    for (size_t i = from; i < audio.log().size(); ++i) {
      if (audio.log()[i].kind == kind) {
        found.push_back(audio.log()[i]);
      }
    }
    return found;
  }
  /// The channels (1 to 8) stopped in frame `frame`.
  std::set<int> stoppedIn(std::uint64_t frame) const {
    // A set, so the order of the stops within the frame does not matter to the tests.
    std::set<int> channels;
    for (const AudioLogEntry& entry : logged(AudioEventKind::Stop)) {
      if (entry.frame == frame) {
        channels.insert(entry.index + 1);
      }
    }
    return channels;
  }
  std::set<std::uint64_t> framesWithStops() const {
    // Several channels stopped together count as one frame, so the size of the set is the number
    // of fade-outs that ended, as long as stopSe is not used.
    std::set<std::uint64_t> found;
    for (const AudioLogEntry& entry : logged(AudioEventKind::Stop)) {
      found.insert(entry.frame);
    }
    return found;
  }
  /// Runs the frames of the fade-out that follows creation, so that a test starts quiet.
  void settle() { frames(51); }
};

const std::set<int> kAllMusic = {1, 2, 3, 4, 5, 6};

std::set<int> allMusicBut(int no) {
  std::set<int> channels = kAllMusic;
  channels.erase(no);
  return channels;
}

TEST(AudioManager, CreationAddsEightChannelsAndSetsTheStartValues) {
  SoundWorld t;
  ASSERT_TRUE(MyAudioPlayManager::m_instance);
  MyAudioPlayManager& m = t.m();
  std::vector<AudioSource*> sources;
  t.world.findComponents(sources);
  ASSERT_EQ(sources.size(), 8u);
  struct Expected {
    const char* clip;  // null: no clip
    bool loop;
    float volume;
  };
  const Expected expected[8] = {
      {"MusicFile/Bgm/ha_bgm1", true, 1.0f},
      {"MusicFile/Bgm/ha_bgm2", false, 1.0f},
      {nullptr, false, 1.0f},
      {nullptr, false, 1.0f},
      {nullptr, false, 1.0f},
      {nullptr, false, 1.0f},
      {nullptr, false, 0.9f},
      {nullptr, false, 0.9f},
  };
  for (int no = 1; no <= 8; ++no) {
    AudioSource& source = t.channel(no);
    // Shows that the manager adds the channels to its object in the order of its members, which
    // the log's index relies on.
    EXPECT_EQ(sources[no - 1], &source) << "channel " << no << " in declaration order";
    EXPECT_EQ(&source.gameObject(), &m.gameObject()) << no;
    const Expected& e = expected[no - 1];
    if (e.clip != nullptr) {
      ASSERT_NE(source.clip(), nullptr) << no;
      EXPECT_EQ(source.clip()->path(), e.clip);
    } else {
      EXPECT_EQ(source.clip(), nullptr) << no;
    }
    EXPECT_EQ(source.loop(), e.loop) << no;
    // Compared exactly: these volumes are assigned directly, not summed up step by step.
    EXPECT_EQ(source.volume(), e.volume) << no;
    EXPECT_FALSE(source.isPlaying()) << no;
  }
  EXPECT_DOUBLE_EQ(t.channel(1).clip()->lengthSeconds(), 20.0);
  EXPECT_EQ(m.playBgmNo, 0);
  // Channel 0 is no channel, yet with fadeoutbgmVolume at 1.0 a fade-out is already under way from
  // the first frame.
  EXPECT_EQ(m.stopBgmNo, 0);
  EXPECT_EQ(m.fadeinbgmVolume, 0.0f);
  EXPECT_EQ(m.fadeoutbgmVolume, 1.0f);
  EXPECT_EQ(m.maxBgmVol, 1.0f);
  EXPECT_TRUE(m.bgmFlag);
  EXPECT_TRUE(t.audio.log().empty());
  EXPECT_TRUE(t.world.diagnostics().entries().empty()) << "channels 3 to 6 are not a fault";
}

TEST(AudioManager, TheFadeOutAfterCreationStopsEveryChannelOnce) {
  {
    SoundWorld quiet;
    // 1.0 less 50 steps of 0.02 leaves a tiny rest above 0 in single precision, so the end comes
    // in frame 51, not 50.
    quiet.frames(50);
    EXPECT_TRUE(quiet.framesWithStops().empty());
    quiet.frames(1);
    EXPECT_EQ(quiet.stoppedIn(51), kAllMusic);
    quiet.frames(100);
    EXPECT_EQ(quiet.framesWithStops(), std::set<std::uint64_t>{51}) << "once";
  }
  SoundWorld started;
  started.frames(10);
  // The request in frame 10 puts the fade-out back to 1.0, so it ends at 10 + 51 = 61 and the stop
  // due in frame 51 does not happen.
  started.m().playBackMusic(1);
  started.frames(60);
  EXPECT_EQ(started.framesWithStops(), std::set<std::uint64_t>{61})
      << "the new track's fade-out of channel 0 starts again at 1.0";
  EXPECT_EQ(started.stoppedIn(61), allMusicBut(1)) << "the started track is spared";
  EXPECT_TRUE(started.channel(1).isPlaying());
}

TEST(AudioManager, MusicFadesInByOneFiftiethPerFrameFor51Frames) {
  SoundWorld t;
  t.settle();
  MyAudioPlayManager& m = t.m();
  AudioSource& music = t.channel(1);
  m.playBackMusic(1);
  EXPECT_EQ(m.playBgmNo, 1);
  EXPECT_EQ(m.stopBgmNo, 0);
  EXPECT_EQ(music.volume(), 0.0f);
  EXPECT_TRUE(music.isPlaying());
  // The volume is set to 0 before the clip starts, so the log shows a silent start and no loud
  // first frame.
  const std::vector<AudioLogEntry> plays = t.logged(AudioEventKind::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "MusicFile/Bgm/ha_bgm1");
  EXPECT_EQ(plays[0].volume, 0.0f) << "starts silent";

  for (int n = 1; n <= 60; ++n) {
    t.frames(1);
    // The figure rises to 51 x 0.02 = 1.02 and then stays there; the channel's own volume is
    // capped at 1.0. The loop runs on to frame 60 to show that both hold still.
    const float figure = 0.02f * static_cast<float>(n < 51 ? n : 51);
    EXPECT_NEAR(m.fadeinbgmVolume, figure, kNear) << "frame " << n;
    EXPECT_NEAR(music.volume(), figure < 1.0f ? figure : 1.0f, kNear) << "frame " << n;
    EXPECT_EQ(t.audio.volumeOf(music), music.volume()) << "the backend hears it, frame " << n;
    if (n <= 50) {
      EXPECT_LT(m.fadeinbgmVolume, m.maxBgmVol) << "still rising after frame " << n;
    }
  }
  EXPECT_NEAR(m.fadeinbgmVolume, 1.02f, kNear) << "ends one step past full";
  EXPECT_EQ(music.volume(), 1.0f);
  // Starting music also starts a fade-out of the old channel, here none: it ends with the
  // other five stopped.
  EXPECT_EQ(t.framesWithStops(), (std::set<std::uint64_t>{51, 102}));
  // settle() used up frames 1 to 51, so the fade-out begun by this music ends at 51 + 51 = 102.
  EXPECT_EQ(t.stoppedIn(102), allMusicBut(1));
}

TEST(AudioManager, CrossFadeStopsTheOtherChannelsOnTheFrameTheOldOneReachesZero) {
  SoundWorld t;
  t.settle();
  MyAudioPlayManager& m = t.m();
  m.playBackMusic(1);
  t.frames(60);
  // Frame 111: 51 to settle and 60 for the first music to reach full volume.
  const std::uint64_t start = t.world.frameCount();
  m.playBackMusic(2);
  EXPECT_EQ(m.stopBgmNo, 1);
  EXPECT_EQ(m.playBgmNo, 2);
  EXPECT_EQ(m.fadeoutbgmVolume, 1.0f);
  EXPECT_EQ(t.channel(2).volume(), 0.0f);
  EXPECT_TRUE(t.channel(2).isPlaying());

  for (int n = 1; n <= 50; ++n) {
    t.frames(1);
    // Both fades move in the same frame: after 25 frames each channel stands at 0.5, after 50 they
    // have changed places but for rounding.
    EXPECT_NEAR(t.channel(2).volume(), 0.02f * n, kNear) << n;
    EXPECT_NEAR(t.channel(1).volume(), 1.0f - 0.02f * n, kNear) << n;
    EXPECT_TRUE(t.channel(1).isPlaying()) << n;
  }
  EXPECT_GT(m.fadeoutbgmVolume, 0.0f) << "a rounding error above 0 after 50 frames";
  EXPECT_TRUE(t.stoppedIn(start + 50).empty());
  t.frames(1);
  // The counter goes one step below 0 while the channel's volume is held at 0. That step ends the
  // fade and stops the other channels.
  EXPECT_NEAR(m.fadeoutbgmVolume, -0.02f, kNear);
  EXPECT_EQ(t.channel(1).volume(), 0.0f);
  EXPECT_EQ(t.stoppedIn(start + 51), allMusicBut(2));
  EXPECT_FALSE(t.channel(1).isPlaying());
  EXPECT_TRUE(t.channel(2).isPlaying());
  t.frames(30);
  EXPECT_TRUE(t.stoppedIn(start + 52).empty());
  EXPECT_NEAR(m.fadeoutbgmVolume, -0.02f, kNear) << "frozen once at or below 0";
  // Frames 51, 102 and 111 + 51 = 162.
  EXPECT_EQ(t.framesWithStops().size(), 3u) << "after creation, after music 1, after music 2";
}

TEST(AudioManager, AskingForTheMusicThatPlaysChangesNothing) {
  SoundWorld t;
  t.settle();
  MyAudioPlayManager& m = t.m();
  m.playBackMusic(1);
  t.frames(20);
  const float fadeIn = m.fadeinbgmVolume;
  const float fadeOut = m.fadeoutbgmVolume;
  const size_t logged = t.audio.log().size();
  m.playBackMusic(1);
  // 0 is no request to stop: like the number already playing, it leaves the fades alone. Ending
  // the music takes stopBackMusic().
  m.playBackMusic(0);
  EXPECT_EQ(t.audio.log().size(), logged) << "no restart";
  EXPECT_EQ(m.fadeinbgmVolume, fadeIn);
  EXPECT_EQ(m.fadeoutbgmVolume, fadeOut);
  EXPECT_EQ(m.stopBgmNo, 0);
}

TEST(AudioManager, ANewFadeMidFadeTakesTheFadingInChannelAsTheOneToLower) {
  SoundWorld t;
  t.settle();
  MyAudioPlayManager& m = t.m();
  m.playBackMusic(1);
  t.frames(60);
  m.playBackMusic(2);
  t.frames(20);
  const std::uint64_t start = t.world.frameCount();
  // After 20 frames of the cross-fade, channel 1 has come down to 1.0 - 0.4 = 0.6 and channel 2
  // has risen to 0.4.
  const float oneLeftAt = t.channel(1).volume();
  EXPECT_NEAR(oneLeftAt, 0.6f, kNear);
  EXPECT_NEAR(t.channel(2).volume(), 0.4f, kNear);
  // Music 3 names no track: it starts nothing but still takes music 2's place.
  m.playBackMusic(3);
  EXPECT_EQ(m.stopBgmNo, 2);
  EXPECT_EQ(m.playBgmNo, 3);
  EXPECT_FALSE(t.channel(3).isPlaying());
  t.frames(1);
  EXPECT_NEAR(t.channel(2).volume(), 0.98f, kNear) << "the fade-out starts again from full";
  EXPECT_EQ(t.channel(1).volume(), oneLeftAt) << "no longer faded: left where it stood";
  t.frames(49);
  EXPECT_TRUE(t.channel(1).isPlaying());
  EXPECT_TRUE(t.channel(2).isPlaying());
  t.frames(1);
  // Channel 3 is spared by its number, although it has no clip and is not playing.
  EXPECT_EQ(t.stoppedIn(start + 51), allMusicBut(3));
  EXPECT_FALSE(t.channel(1).isPlaying());
  EXPECT_FALSE(t.channel(2).isPlaying());
}

TEST(AudioManager, StopBackMusicFadesOutAndThenStopsAllSix) {
  SoundWorld t;
  t.settle();
  MyAudioPlayManager& m = t.m();
  m.playBackMusic(1);
  t.frames(60);
  const std::uint64_t start = t.world.frameCount();
  // The current number becomes 0, so no channel is spared when the fade-out ends 51 frames later,
  // here after 25 + 26 frames.
  m.stopBackMusic();
  EXPECT_EQ(m.stopBgmNo, 1);
  EXPECT_EQ(m.playBgmNo, 0);
  EXPECT_EQ(m.fadeoutbgmVolume, 1.0f);
  EXPECT_NEAR(m.fadeinbgmVolume, 1.02f, kNear) << "the fade-in value stays";
  t.frames(25);
  EXPECT_NEAR(t.channel(1).volume(), 0.5f, kNear);
  t.frames(26);
  EXPECT_EQ(t.stoppedIn(start + 51), kAllMusic);
  EXPECT_FALSE(t.channel(1).isPlaying());

  // With nothing playing: a fade-out of channel 0 that touches no volume, then all stop.
  const std::uint64_t again = t.world.frameCount();
  m.stopBackMusic();
  // The number to lower is taken from playBgmNo, which is 0 since the first stop.
  EXPECT_EQ(m.stopBgmNo, 0);
  t.frames(51);
  EXPECT_EQ(t.stoppedIn(again + 51), kAllMusic);
  EXPECT_EQ(t.channel(1).volume(), 0.0f);
}

TEST(AudioManager, MusicTwoPlaysOnceAndOtherNumbersStartNothing) {
  SoundWorld t;
  t.settle();
  MyAudioPlayManager& m = t.m();
  m.playBackMusic(2);
  // 300 frames are the five seconds of this clip. The manager's number stays 2 after the clip has
  // run out.
  t.frames(5 * 60);
  EXPECT_FALSE(t.channel(2).isPlaying()) << "five seconds of a track that does not loop";
  EXPECT_EQ(m.playBgmNo, 2);
  const size_t plays = t.logged(AudioEventKind::Play).size();
  // An unknown number is still recorded as the current music. No channel matches it, so the
  // fade-out spares none and all six stop. No frame passes between the three requests, so the 51
  // frames count from the last.
  for (int no : {7, -1, 100}) {
    m.playBackMusic(no);
    EXPECT_EQ(m.playBgmNo, no);
  }
  EXPECT_EQ(t.logged(AudioEventKind::Play).size(), plays) << "no channel for these numbers";
  t.frames(51);
  EXPECT_EQ(t.stoppedIn(t.world.frameCount()), kAllMusic);
}

TEST(AudioManager, SoundOffSilencesAndFreezesAndOnResumesTheFades) {
  SoundWorld t;
  t.settle();
  MyAudioPlayManager& m = t.m();
  m.playBackMusic(1);
  t.frames(60);
  m.playBackMusic(2);
  t.frames(10);
  // Ten frames into the cross-fade, so about 0.2 here and 0.8 for the fade-out below.
  const float fadeIn = m.fadeinbgmVolume;
  const float fadeOut = m.fadeoutbgmVolume;

  // The return value is the new state: false for sound off.
  EXPECT_FALSE(m.volOnOffChange());
  EXPECT_FALSE(m.bgmFlag);
  for (int no = 1; no <= 8; ++no) {
    EXPECT_EQ(t.channel(no).volume(), 0.0f) << no;
  }
  EXPECT_TRUE(t.channel(1).isPlaying()) << "silent, not stopped";
  EXPECT_TRUE(t.channel(2).isPlaying());
  const size_t logged = t.audio.log().size();
  t.frames(100);
  EXPECT_EQ(m.fadeinbgmVolume, fadeIn) << "frozen";
  EXPECT_EQ(m.fadeoutbgmVolume, fadeOut);
  EXPECT_EQ(t.channel(2).volume(), 0.0f);
  // Music 3 would have changed both numbers and the stop would have cleared one; with sound off,
  // these calls and stopSe leave no trace in the log either.
  m.playBackMusic(3);
  m.stopBackMusic();
  m.stopSe();
  EXPECT_EQ(m.playBgmNo, 2) << "music requests are ignored while sound is off";
  EXPECT_EQ(m.stopBgmNo, 1);
  EXPECT_EQ(t.audio.log().size(), logged);

  m.playMenuSe(2);
  m.playSe(1);
  // What was logged after the ignored calls: a Play from the menu effect, then a OneShot from the
  // event effect.
  const std::vector<AudioLogEntry> effects(t.audio.log().begin() + logged, t.audio.log().end());
  ASSERT_EQ(effects.size(), 2u) << "effects still play, silently";
  EXPECT_EQ(effects[0].clip, "MusicFile/MenuSe/menu2");
  EXPECT_EQ(effects[0].volume, 0.0f);
  EXPECT_EQ(effects[1].kind, AudioEventKind::OneShot);
  EXPECT_EQ(effects[1].volume, 0.0f);

  EXPECT_TRUE(m.volOnOffChange());
  for (int no = 1; no <= 6; ++no) {
    // The toggle puts every music channel at full volume, the fading ones too. The next frame
    // corrects those two, to about 0.22 and 0.78.
    EXPECT_EQ(t.channel(no).volume(), 1.0f) << "until the next frame, channel " << no;
  }
  EXPECT_EQ(t.channel(kSe).volume(), 0.9f);
  EXPECT_EQ(t.channel(kMenu).volume(), 0.9f);
  t.frames(1);
  EXPECT_NEAR(t.channel(2).volume(), fadeIn + 0.02f, kNear) << "the fades go on from there";
  EXPECT_NEAR(t.channel(1).volume(), fadeOut - 0.02f, kNear);
  EXPECT_EQ(t.channel(3).volume(), 1.0f) << "channels outside the fade keep the toggle's volume";
  // 10 frames before the toggle, 1 after it and these 39 make 50 with sound on, so the fade is one
  // frame short of its end. The 100 silent frames do not count.
  t.frames(39);
  EXPECT_TRUE(t.stoppedIn(t.world.frameCount()).empty());
  t.frames(1);
  EXPECT_EQ(t.stoppedIn(t.world.frameCount()), allMusicBut(2))
      << "the cross-fade ends after 51 frames with sound on";
}

TEST(AudioManager, EventEffectsOverlapReplaceOrStop) {
  SoundWorld t;
  MyAudioPlayManager& m = t.m();
  AudioSource& se = t.channel(kSe);
  // playSe sounds clips as one-shots, which overlap and leave the channel's clip and playing state
  // alone. playSe2 makes the sound the channel's clip, so a later one replaces it.
  m.playSe(1);
  m.playSe(16);
  std::vector<AudioLogEntry> shots = t.logged(AudioEventKind::OneShot);
  ASSERT_EQ(shots.size(), 2u) << "both sound together";
  EXPECT_EQ(shots[0].clip, "MusicFile/EventSe/e_se1");
  EXPECT_EQ(shots[1].clip, "MusicFile/EventSe/e_se16");
  EXPECT_EQ(shots[1].index + 1, kSe);
  EXPECT_EQ(shots[1].volume, 0.9f);
  EXPECT_EQ(se.clip(), nullptr) << "one-shots do not become the channel's clip";
  EXPECT_FALSE(se.isPlaying());

  m.playSe2(2);
  ASSERT_NE(se.clip(), nullptr);
  EXPECT_EQ(se.clip()->path(), "MusicFile/EventSe/e_se2");
  EXPECT_TRUE(se.isPlaying());
  m.playSe2(3);
  EXPECT_EQ(se.clip()->path(), "MusicFile/EventSe/e_se3") << "the second cuts the first";
  std::vector<AudioLogEntry> plays = t.logged(AudioEventKind::Play);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[1].clip, "MusicFile/EventSe/e_se3");
  m.stopSe();
  EXPECT_FALSE(se.isPlaying());
  std::vector<AudioLogEntry> stops = t.logged(AudioEventKind::Stop);
  // Just the one from stopSe: replacing a clip logs no stop. No frames run in this test, so the
  // fade-out after creation adds none either.
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].index + 1, kSe);

  const size_t logged = t.audio.log().size();
  m.playSe(0);
  m.playSe2(0);
  m.playMenuSe(0);
  m.playSe(99);
  EXPECT_EQ(t.audio.log().size(), logged) << "0 is no sound; a missing one-shot sounds nothing";
  // Unlike playSe, this takes away the channel's old clip and logs a play even though no file was
  // found. Asking for number 99 twice still leaves one diagnostic.
  m.playSe2(99);
  EXPECT_EQ(se.clip(), nullptr);
  EXPECT_EQ(t.logged(AudioEventKind::Play, logged).size(), 1u) << "a play of no clip";
  ASSERT_EQ(t.world.diagnostics().entries().size(), 1u) << "the missing sound, once";
  EXPECT_EQ(t.world.diagnostics().entries()[0].where, "MusicFile/EventSe/e_se99");
}

TEST(AudioManager, MenuEffectsReplaceEachOther) {
  SoundWorld t;
  MyAudioPlayManager& m = t.m();
  AudioSource& menu = t.channel(kMenu);
  m.playMenuSe(2);
  ASSERT_NE(menu.clip(), nullptr);
  EXPECT_EQ(menu.clip()->path(), "MusicFile/MenuSe/menu2");
  EXPECT_TRUE(menu.isPlaying());
  // 0.1 seconds, half of the first sound.
  t.frames(6);
  m.playMenuSe(4);
  EXPECT_EQ(menu.clip()->path(), "MusicFile/MenuSe/menu4");
  // The second sound lasts 0.2 seconds, 12 frames from its own start: it still plays after 11 and
  // has ended after 12.
  t.frames(11);
  EXPECT_TRUE(menu.isPlaying()) << "0.2 s from the second play";
  t.frames(1);
  EXPECT_FALSE(menu.isPlaying());
  const std::vector<AudioLogEntry> plays = t.logged(AudioEventKind::Play);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].index + 1, kMenu);
  EXPECT_EQ(plays[0].volume, 0.9f);
  // The log's last stop must name channel 7. The test has run 18 frames, too few for the fade-out
  // after creation to add stops of its own.
  m.stopSe();
  EXPECT_TRUE(t.logged(AudioEventKind::Stop).back().index + 1 == kSe) << "stopSe is the event one";
}

TEST(AudioManager, ASecondManagerStaysInert) {
  SoundWorld t(R"({"objects": [
      {"id": 1, "name": "First", "components": [{"type": "MyAudioPlayManager"}]},
      {"id": 2, "name": "Second", "components": [{"type": "MyAudioPlayManager"}]}]})");
  MyAudioPlayManager& first = t.m();
  EXPECT_EQ(first.gameObject().name(), "First");
  MyAudioPlayManager* second = t.world.findObject("Second")->getComponent<MyAudioPlayManager>();
  ASSERT_NE(second, nullptr) << "it removes nothing";
  // The one component is the manager itself.
  EXPECT_EQ(second->gameObject().components().size(), 1u) << "it adds no channels";
  // The second manager keeps its zero values, where the first has sound on and a top volume of
  // 1.0.
  EXPECT_FALSE(second->bgmFlag);
  EXPECT_EQ(second->maxBgmVol, 0.0f);

  second->playBackMusic(1);
  second->playSe(1);
  second->playSe2(1);
  second->playMenuSe(1);
  second->stopSe();
  second->stopBackMusic();
  EXPECT_FALSE(second->volOnOffChange());
  // Called says that the handler was found and run, not that it did anything; the checks below
  // show that it did not.
  EXPECT_EQ(second->invoke("playBackMusic", 2), engine::InvokeResult::Called);
  t.frames(120);
  EXPECT_EQ(second->playBgmNo, 0);
  EXPECT_EQ(second->fadeoutbgmVolume, 0.0f) << "no per-frame step";
  EXPECT_EQ(t.logged(AudioEventKind::Play).size(), 0u);
  EXPECT_EQ(t.logged(AudioEventKind::OneShot).size(), 0u);
  EXPECT_EQ(t.framesWithStops(), std::set<std::uint64_t>{51}) << "only the first one's fade";
  EXPECT_EQ(MyAudioPlayManager::m_instance.get(), &first);
}

TEST(AudioManager, ContentCallsItsOperationsByName) {
  SoundWorld t;
  t.settle();
  MyAudioPlayManager& m = t.m();
  struct Call {
    const char* name;
    engine::HandlerArg arg;
  };
  // The order matters: the toggle comes last, because music requests are ignored once sound is
  // off.
  const Call calls[] = {{"playBackMusic", 1},  {"playSe", 2},  {"playSe2", 3},
                        {"playMenuSe", 4},     {"stopSe", {}}, {"stopBackMusic", {}},
                        {"volOnOffChange", {}}};
  for (const Call& call : calls) {
    EXPECT_EQ(m.invoke(call.name, call.arg), engine::InvokeResult::Called) << call.name;
  }
  EXPECT_EQ(m.playBgmNo, 0);
  // stopBackMusic moved the current number 1 here and left 0 as the current one.
  EXPECT_EQ(m.stopBgmNo, 1);
  EXPECT_FALSE(m.bgmFlag);
  // From playBackMusic, playSe2 and playMenuSe; playSe logs a one-shot instead.
  EXPECT_EQ(t.logged(AudioEventKind::Play).size(), 3u);
  // Text is not turned into a number, even when it spells one.
  EXPECT_EQ(m.invoke("playSe", std::string("2")), engine::InvokeResult::WrongArgument);
  EXPECT_EQ(m.invoke("playBgm", 1), engine::InvokeResult::UnknownHandler);
}

TEST(AudioManager, TheInstanceDoesNotOutliveItsWorld) {
  {
    SoundWorld t;
    ASSERT_TRUE(MyAudioPlayManager::m_instance);
  }
  // The second world can make a working manager only because this is empty: one created while
  // another is the instance stays inert.
  EXPECT_FALSE(MyAudioPlayManager::m_instance);
  SoundWorld next;
  EXPECT_TRUE(next.m().bgmFlag) << "sound is on at every start";
}

TEST(AudioManager, LivesOnTheRootOfTheHomeSceneThroughReloads) {
  // Uses the shipped content instead of the small folder in memory, so it also checks that the
  // real scene and sound files fit the manager.
  platform::PosixFileSystem files(MERIVANE_SOURCE_RESOURCES);
  platform::HeadlessAudio audio(files);
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  engine::World world(files, store, services);
  world.setAudio(&audio);
  game::registerGameComponents(world.registry());
  ASSERT_TRUE(world.loadSceneNow("HomeScene"));
  MyAudioPlayManager* manager = MyAudioPlayManager::m_instance.get();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(world.survivesSceneLoads(manager->gameObject()));
  // Each reload brings the scene's own root again, and two frames let it load and go. Neither a
  // second manager nor extra channels may be left behind.
  for (int i = 0; i < 3; ++i) {
    world.loadScene("HomeScene");
    world.step(1.0 / 60.0);
    world.step(1.0 / 60.0);
  }
  std::vector<MyAudioPlayManager*> managers;
  world.findComponents(managers);
  EXPECT_EQ(managers, std::vector<MyAudioPlayManager*>{manager});
  std::vector<AudioSource*> sources;
  world.findComponents(sources);
  EXPECT_EQ(sources.size(), 8u);
  manager->playBackMusic(1);
  manager->playSe(16);
  manager->playMenuSe(1);
  EXPECT_TRUE(manager->BGMsource1->isPlaying());
  EXPECT_TRUE(manager->SE_menu_source->isPlaying());
  // The message is built only when the check fails, so front() is not reached on an empty list.
  EXPECT_TRUE(world.diagnostics().entries().empty()) << world.diagnostics().entries().front().where;
}

}  // namespace
