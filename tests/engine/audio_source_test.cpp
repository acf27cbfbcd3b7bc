/*
 * Drives audio sources through play, stop, volume and one-shot calls in a small test world, then
 * compares the source's own state with a text log kept by a recording backend. Clips come from the
 * backend's table of lengths, so a backend has to be attached before a path can be loaded. Time
 * passes only when a test runs frames of 1/60 s, which makes the ends of clips exact. The backend
 * must outlive the world, because tearing the world down still reports the removed sources to it.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "tests/engine/test_world.h"

namespace {

using engine::AudioBackend;
using engine::AudioClip;
using engine::AudioSource;

// Knows clips by path and their lengths, and writes down what it is told.
class ListeningBackend final : public AudioBackend {
 public:
  // The transparent comparator lets find take a string_view without building a string. A path that
  // is not in the map counts as a missing sound.
  std::map<std::string, double, std::less<>> lengths;
  std::vector<std::string> heard;
  // Kept for comparing addresses only. The sources may be destroyed by the time a test looks, so
  // these pointers must not be dereferenced.
  std::vector<const AudioSource*> removed;

  // Returns null for an unknown path and leaves the diagnostics untouched, so a report about a
  // missing clip has to come from the caller.
  std::shared_ptr<const AudioClip> loadClip(std::string_view path, engine::Diagnostics&) override {
    auto it = lengths.find(path);
    if (it == lengths.end()) {
      return nullptr;
    }
    return std::make_shared<const AudioClip>(std::string(path), it->second);
  }
  void sourcePlayed(const AudioSource& source, const AudioClip* clip) override {
    // A null clip is logged as "-", so a play without a clip still leaves an entry, such as "play
    // - 100".
    heard.push_back("play " + (clip ? clip->path() : "-") + " " + shown(source.volume()) +
                    (source.loop() ? " loop" : ""));
  }
  void sourcePlayedOneShot(const AudioSource&, const AudioClip& clip, float volume) override {
    heard.push_back("oneShot " + clip.path() + " " + shown(volume));
  }
  void sourceStopped(const AudioSource&) override { heard.push_back("stop"); }
  void sourceVolumeChanged(const AudioSource&, float volume) override {
    heard.push_back("volume " + shown(volume));
  }
  void sourceRemoved(const AudioSource& source) override { removed.push_back(&source); }

  // Volumes are logged as whole percents. Rounding hides float noise, so 0.9f becomes "90" even if
  // the product lands slightly beside it.
  static std::string shown(float volume) {
    return std::to_string(static_cast<int>(std::lround(volume * 100.0f)));
  }
};

// The backend is a base so that it is made before the world and outlives it.
struct BackendFirst {
  ListeningBackend backend;
};

// Bases are built left to right and destroyed in reverse. Swapping them would let the dying world
// call a backend that is already gone.
struct AudioWorld : BackendFirst, enginetest::TestWorld {
  AudioWorld() {
    // In frames of 1/60 s these lengths are 30, 6 and 600 frames, which the tests below count on.
    backend.lengths["Sounds/half"] = 0.5;
    backend.lengths["Sounds/tenth"] = 0.1;
    backend.lengths["Sounds/long"] = 10.0;
    world.setAudio(&backend);
  }

  AudioSource& source(const std::string& name = "Speaker") {
    return world.createObject(name).addComponent<AudioSource>();
  }
  std::shared_ptr<const AudioClip> clip(std::string_view path) {
    return engine::loadAudioClip(world, path);
  }
};

TEST(AudioSource, VolumeIsClampedAndOnlyChangesAreHeard) {
  struct Case {
    float set;
    float expected;
  };
  // The rows run in order on one source, so each must give a clamped value different from the row
  // before. A row that repeated the last value would add no entry to the log.
  const Case cases[] = {
      {0.3f, 0.3f},
      {-0.5f, 0.0f},
      {1.02f, 1.0f},
      {0.5f, 0.5f},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
      {std::numeric_limits<float>::infinity(), 1.0f},
      {-0.02f, 0.0f},
  };
  AudioWorld t;
  AudioSource& s = t.source();
  EXPECT_EQ(s.volume(), 1.0f) << "full volume by default";
  for (const Case& c : cases) {
    s.setVolume(c.set);
    // Exact comparison works because values in range are kept as they are and clamping gives
    // exactly 0 or 1. It also shows that NaN is not stored, since NaN equals nothing.
    EXPECT_EQ(s.volume(), c.expected) << c.set;
  }
  EXPECT_EQ(t.backend.heard,
            (std::vector<std::string>{"volume 30", "volume 0", "volume 100", "volume 50",
                                      "volume 0", "volume 100", "volume 0"}));
  // The last row left the volume at 0. The value is clamped before it is compared, so -3 also
  // counts as 0 and neither call is heard.
  s.setVolume(-3.0f);
  s.setVolume(0.0f);
  EXPECT_EQ(t.backend.heard.size(), 7u) << "setting the volume it has already is not a change";
}

TEST(AudioSource, PlayLastsTheClipsLengthInGameTime) {
  AudioWorld t;
  AudioSource& s = t.source();
  s.setClip(t.clip("Sounds/half"));
  EXPECT_FALSE(s.isPlaying()) << "not before play";
  // Frames run before play must not use up any of the clip's 30 frames.
  t.frames(3);
  s.play();
  EXPECT_TRUE(s.isPlaying());
  ASSERT_NE(s.playingClip(), nullptr);
  EXPECT_EQ(s.playingClip()->path(), "Sounds/half");
  t.frames(29);
  EXPECT_TRUE(s.isPlaying()) << "29 frames are less than 0.5 s";
  t.frames(1);
  EXPECT_FALSE(s.isPlaying()) << "30 frames of 1/60 s are 0.5 s";
  EXPECT_EQ(s.playingClip(), nullptr);
  // Reaching the end of a clip sends no "stop"; only the play is logged.
  EXPECT_EQ(t.backend.heard, std::vector<std::string>{"play Sounds/half 100"});
}

TEST(AudioSource, PlayAgainStartsOverAndStopEndsIt) {
  AudioWorld t;
  AudioSource& s = t.source();
  s.setClip(t.clip("Sounds/half"));
  s.play();
  t.frames(20);
  // Had the first play carried on, it would end 10 frames from here. Still playing after 29 more
  // shows that the time was reset.
  s.play();
  t.frames(29);
  EXPECT_TRUE(s.isPlaying()) << "counted from the second play";
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  // Unlike an unchanged volume, a stop on a silent source is passed on, hence the second "stop" in
  // the log.
  s.stop();
  EXPECT_EQ(t.backend.heard, (std::vector<std::string>{"play Sounds/half 100",
                                                       "play Sounds/half 100", "stop", "stop"}));
}

TEST(AudioSource, LoopingPlaysUntilStoppedAndIsReadWhenPlayStarts) {
  AudioWorld t;
  AudioSource& s = t.source();
  s.setClip(t.clip("Sounds/tenth"));
  s.setLoop(true);
  s.play();
  // Loop is taken over at play, so clearing it now leaves the running voice looping. The next play
  // reads the new value.
  s.setLoop(false);
  t.frames(600);
  EXPECT_TRUE(s.isPlaying()) << "ten seconds of a 0.1 s clip, looping";
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  s.play();
  t.frames(6);
  EXPECT_FALSE(s.isPlaying()) << "played once now that loop is off";
  EXPECT_EQ(t.backend.heard, (std::vector<std::string>{"play Sounds/tenth 100 loop", "stop",
                                                       "play Sounds/tenth 100"}));
}

TEST(AudioSource, OneShotsOverlapWithoutTouchingTheVoice) {
  AudioWorld t;
  AudioSource& s = t.source();
  s.setClip(t.clip("Sounds/long"));
  s.setVolume(0.9f);
  // A one-shot is sent with the source's volume at the moment of the call, here 90. The later
  // change to 40 applies to the next one.
  s.playOneShot(t.clip("Sounds/half"));
  EXPECT_FALSE(s.isPlaying()) << "one-shots are not the voice";
  s.setVolume(0.4f);
  s.playOneShot(t.clip("Sounds/half"));
  // A null one-shot is dropped before it reaches the backend, which takes the clip by reference.
  s.playOneShot(nullptr);
  ASSERT_NE(s.clip(), nullptr);
  EXPECT_EQ(s.clip()->path(), "Sounds/long") << "the clip is not changed by a one-shot";
  EXPECT_EQ(t.backend.heard, (std::vector<std::string>{"volume 90", "oneShot Sounds/half 90",
                                                       "volume 40", "oneShot Sounds/half 40"}));
}

TEST(AudioSource, AMissingClipPlaysNothing) {
  AudioWorld t;
  AudioSource& s = t.source();
  EXPECT_EQ(t.clip("Sounds/none"), nullptr);
  s.setClip(t.clip("Sounds/half"));
  s.play();
  s.setClip(t.clip("Sounds/none"));
  EXPECT_TRUE(s.isPlaying()) << "a new clip waits for the next play";
  // The clip is null by now. Play still replaces the old voice and tells the backend so with "play
  // - 100", not with a "stop".
  s.play();
  EXPECT_FALSE(s.isPlaying()) << "playing no clip silences the voice";
  EXPECT_EQ(t.backend.heard, (std::vector<std::string>{"play Sounds/half 100", "play - 100"}));
  // Asked for twice, reported once.
  ASSERT_EQ(t.world.diagnostics().entries().size(), 1u);
  EXPECT_EQ(t.world.diagnostics().entries()[0].where, "Sounds/none");
  EXPECT_EQ(
      t.world.diagnostics().entries()[0].what,
      "no sound file: Sounds/none.ogg not found, Sounds/none.wav not found; it plays nothing");
}

TEST(AudioSource, AWorldWithoutBackendIsSilentButKeepsState) {
  enginetest::TestWorld t;
  AudioSource& s = t.world.createObject("Speaker").addComponent<AudioSource>();
  EXPECT_EQ(engine::loadAudioClip(t.world, "Sounds/half"), nullptr);
  // Without a backend no path can be loaded, so the clip is made by hand. Its length of 1.0 s ends
  // after 60 frames.
  s.setClip(std::make_shared<const AudioClip>("Sounds/made", 1.0));
  s.setVolume(2.0f);
  s.play();
  s.playOneShot(s.clip());
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.volume(), 1.0f);
  t.frames(60);
  EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSource, SceneFieldsLoadTheClipWhenTheSourceWakes) {
  AudioWorld t;
  t.files.add("Scenes/Room.json", R"({"objects": [
      {"id": 1, "name": "Radio", "components": [
        {"type": "AudioSource", "clip": "Sounds/long", "loop": true, "volume": 1.5,
         "playOnAwake": true}]},
      {"id": 2, "name": "Quiet", "components": [
        {"type": "AudioSource", "clip": "Sounds/none", "volume": 0.25}]}]})");
  ASSERT_TRUE(t.world.loadSceneNow("Room"));
  auto* radio = t.world.findObject("Radio")->getComponent<AudioSource>();
  auto* quiet = t.world.findObject("Quiet")->getComponent<AudioSource>();
  ASSERT_NE(radio->clip(), nullptr);
  EXPECT_EQ(radio->clip()->path(), "Sounds/long");
  EXPECT_TRUE(radio->loop());
  EXPECT_EQ(radio->volume(), 1.0f);
  EXPECT_TRUE(radio->isPlaying());
  EXPECT_EQ(quiet->clip(), nullptr);
  EXPECT_EQ(quiet->volume(), 0.25f);
  EXPECT_FALSE(quiet->isPlaying()) << "playOnAwake is off by default";
  // Volumes read from the scene are clamped like any other, 1.5 to 1, but are not announced:
  // Quiet's 0.25 leaves no "volume" entry.
  EXPECT_EQ(t.backend.heard, std::vector<std::string>{"play Sounds/long 100 loop"});

  t.files.add("Scenes/Bad.json", R"({"objects": [{"id": 1, "name": "X",
      "components": [{"type": "AudioSource", "volume": "loud"}]}]})");
  // A field of the wrong type makes the whole load fail, and the diagnostics name the field.
  EXPECT_FALSE(t.world.loadSceneNow("Bad", engine::LoadMode::Additive));
  EXPECT_TRUE(t.world.diagnostics().contains("volume"));
}

TEST(AudioSource, TheBackendHearsOfTheSourcesEnd) {
  // Declared outside the block, so that it is still there for the calls made while the world is
  // torn down.
  ListeningBackend backend;
  backend.lengths["Sounds/long"] = 10.0;
  const AudioSource* gone = nullptr;
  const AudioSource* kept = nullptr;
  {
    enginetest::TestWorld t;
    t.world.setAudio(&backend);
    AudioSource& first = t.world.createObject("Gone").addComponent<AudioSource>();
    AudioSource& second = t.world.createObject("Kept").addComponent<AudioSource>();
    t.world.createObject("NeverTold").addComponent<AudioSource>();
    first.setClip(engine::loadAudioClip(t.world, "Sounds/long"));
    first.play();
    // A volume change alone is enough for the backend to be told later of this source's end.
    second.setVolume(0.5f);
    gone = &first;
    kept = &second;
    t.world.destroy(first.gameObject());
    EXPECT_TRUE(backend.removed.empty()) << "destroys are carried out at the end of the frame";
    t.frames(1);
    EXPECT_EQ(backend.removed, std::vector<const AudioSource*>{gone});
  }
  EXPECT_EQ(backend.removed, (std::vector<const AudioSource*>{gone, kept}))
      << "tearing the world down removes the rest; a source that told nothing is not named";
}

}  // namespace
