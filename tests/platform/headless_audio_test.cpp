/*
 * Checks how lengths are read from WAV and Ogg Vorbis bytes, and how the headless audio turns such
 * files into clips, a log and snapshots. Helpers build the bytes in memory, chunks into a RIFF
 * file and packets into Ogg pages, so a case can be damaged at a chosen place. A read gives a
 * length and a problem text together, and the tables check both. Later tests put the same bytes in
 * a memory file system shared by audio and world, and the last one loads sound files from disk.
 */
#include "platform/headless/headless_audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "engine/world.h"
#include "platform/posix/posix_file_system.h"
#include "tests/support/sound_files.h"

namespace {

using platform::readOggVorbisInfo;
using platform::readWavInfo;
using platform::SoundFileInfo;

using soundfiles::putLe;
using soundfiles::silentWav;

// With `declared` left at -1 the size written is the body's own, and an odd body gets a zero pad
// byte that the size does not count: "abc" is written as size 3 but takes four bytes. A `declared`
// of 0 or more is written as it is, whatever the body holds, and adds no pad; the cut and
// oversized cases are made that way.
std::string chunk(std::string_view id, std::string_view body, std::int64_t declared = -1) {
  std::string out(id);
  putLe(out, declared < 0 ? body.size() : static_cast<std::uint64_t>(declared), 4);
  out += body;
  if (body.size() % 2 == 1 && declared < 0) {
    out.push_back('\0');
  }
  return out;
}

// Block size and byte rate are derived: mono 16-bit at 22050 Hz gives blocks of 2 bytes and 44100
// bytes a second, so the 22050 bytes of halfSecond16 last 0.5 s.
std::string fmtBody(int format, int channels, int rate, int bits) {
  std::string body;
  const int blockAlign = channels * bits / 8;
  putLe(body, format, 2);
  putLe(body, channels, 2);
  putLe(body, rate, 4);
  putLe(body, rate * blockAlign, 4);
  putLe(body, blockAlign, 2);
  putLe(body, bits, 2);
  return body;
}

std::string riff(const std::string& chunks) {
  std::string out = "RIFF";
  putLe(out, 4 + chunks.size(), 4);
  return out + "WAVE" + chunks;
}

TEST(HeadlessAudio, ReadsWavLengthsFromTheirChunks) {
  const std::string fmtMono16 = chunk("fmt ", fmtBody(1, 1, 22050, 16));
  const std::string halfSecond16(22050, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    double seconds;
    const char* problem;  // empty: reads cleanly
  };
  // Lengths are data bytes over bytes per second. The float case has 48000 bytes at 32000 a
  // second, 1.5 s, and its chunks are found only if the pad after "abc" is stepped over. Cut data
  // is timed by the 22050 bytes present, not the 44100 declared. A cut at 30 leaves 10 of the 16
  // 'fmt ' bytes. In the last case an offset summed in 32 bits would wrap: 44 + 0xFFFFFFF0 gives
  // 28, back inside the 'fmt ' chunk.
  const Case cases[] = {
      {"mono 16-bit", silentWav(1, 22050, 16, 11025), 0.5, ""},
      {"stereo 8-bit", silentWav(2, 44100, 8, 88200), 2.0, ""},
      {"float, extra chunk of odd size first",
       riff(chunk("LIST", "abc") + chunk("fmt ", fmtBody(3, 1, 8000, 32)) +
            chunk("data", std::string(8000 * 4 * 3 / 2, '\0'))),
       1.5, ""},
      {"data before fmt", riff(chunk("data", halfSecond16) + fmtMono16), 0.5, ""},
      {"data cut short", riff(fmtMono16 + chunk("data", halfSecond16, 44100)), 0.5,
       "declares 44100 bytes but the file holds 22050"},
      {"not RIFF", "hello, this is not a sound", 0.0, "not a RIFF WAVE file"},
      {"empty", "", 0.0, "not a RIFF WAVE file"},
      {"header only", riff(""), 0.0, "no 'fmt ' chunk"},
      {"no data", riff(fmtMono16), 0.0, "no 'data' chunk"},
      {"fmt too short", riff(chunk("fmt ", "\x01\x00") + chunk("data", halfSecond16)), 0.0,
       "too short"},
      {"fmt cut off by the end", riff(fmtMono16).substr(0, 30), 0.0, "too short"},
      {"no channels", riff(chunk("fmt ", fmtBody(1, 0, 22050, 16)) + chunk("data", "ab")), 0.0,
       "no channels"},
      {"compressed", riff(chunk("fmt ", fmtBody(2, 1, 22050, 4)) + chunk("data", "ab")), 0.0,
       "format 2"},
      {"huge declared chunk before data", riff(fmtMono16 + chunk("junk", "", 0xFFFFFFF0)), 0.0,
       "no 'data' chunk"},
  };
  for (const Case& c : cases) {
    const SoundFileInfo info = readWavInfo(c.bytes);
    EXPECT_NEAR(info.lengthSeconds, c.seconds, 1e-9) << c.name;
    if (*c.problem == '\0') {
      EXPECT_EQ(info.problem, "") << c.name;
    } else {
      EXPECT_NE(info.problem.find(c.problem), std::string::npos) << c.name << ": " << info.problem;
    }
  }
  // Every cut of a good file is read without fault: a length of at most the whole, or none.
  const std::string whole = silentWav(1, 22050, 16, 11025);
  // The size stays below the whole, so some data is missing from each cut, and a problem is due
  // even where the header is intact and a length can be given.
  for (std::size_t size = 0; size < whole.size(); size += 7) {
    const SoundFileInfo info = readWavInfo(whole.substr(0, size));
    EXPECT_LE(info.lengthSeconds, 0.5) << size;
    EXPECT_FALSE(info.problem.empty()) << size;
  }
}

// One Ogg page with a correct checksum: `packets` laced in order, each ending on this page.
std::string oggPage(std::uint8_t type, std::uint64_t granule, std::uint32_t serial,
                    std::uint32_t sequence, const std::vector<std::string>& packets) {
  std::string lacing;
  std::string body;
  for (const std::string& packet : packets) {
    std::size_t left = packet.size();
    // A packet's length is a run of 255s closed by one smaller value: 400 bytes give 255, 145. The
    // closing value is pushed even when it is 0, so 255 bytes give 255, 0; a lone 255 would mean
    // that the packet goes on in the next page.
    while (left >= 255) {
      lacing.push_back(static_cast<char>(255));
      left -= 255;
    }
    lacing.push_back(static_cast<char>(left));
    body += packet;
  }
  std::string page = "OggS";
  page.push_back('\0');
  page.push_back(static_cast<char>(type));
  putLe(page, granule, 8);
  putLe(page, serial, 4);
  putLe(page, sequence, 4);
  putLe(page, 0, 4);
  page.push_back(static_cast<char>(lacing.size()));
  page += lacing + body;
  // The checksum covers the finished page, lacing and body included, so it is computed last and
  // written over the four zero bytes at offset 22 (4 + 1 + 1 + 8 + 4 + 4), low byte first.
  const std::uint32_t crc = platform::oggPageChecksum(page);
  for (int i = 0; i < 4; ++i) {
    page[22 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
  }
  return page;
}

std::string vorbisIdentification(int channels, std::uint32_t rate) {
  std::string id = "\x01vorbis";
  putLe(id, 0, 4);
  id.push_back(static_cast<char>(channels));
  putLe(id, rate, 4);
  putLe(id, 0, 4);
  putLe(id, 96000, 4);
  putLe(id, 0, 4);
  id.push_back(static_cast<char>(0xB8));
  id.push_back('\x01');
  return id;
}

constexpr std::uint8_t kFirst = 0x02;
constexpr std::uint8_t kLast = 0x04;
// All bits set is Ogg's mark for a page on which no packet ends; it is not a position in samples.
constexpr std::uint64_t kNoGranule = ~std::uint64_t{0};

// A small Vorbis stream: identification page, a page of the other headers, then sound pages
// ending at `samples`.
std::string oggVorbis(std::uint32_t rate, std::uint64_t samples, std::uint32_t serial = 7) {
  // The pages are 58, 353, 440 and 284 bytes long, and the cuts in the tests below depend on these
  // sizes. The third page ends at samples / 2, so a stream that loses its last page reads as half
  // as long.
  return oggPage(kFirst, 0, serial, 0, {vorbisIdentification(1, rate)}) +
         oggPage(0, 0, serial, 1, {"\x03vorbis-comments", "\x05vorbis" + std::string(300, 'S')}) +
         oggPage(0, samples / 2, serial, 2, {std::string(400, 'a'), std::string(10, 'b')}) +
         oggPage(kLast, samples, serial, 3, {std::string(255, 'c')});
}

// The CRC by its definition, one bit at a time, with the page's checksum field (bytes 22 to
// 25) taken as zero.
std::uint32_t bitwiseOggCrc(std::string_view page) {
  // Each byte enters at the top eight bits, and a 1 shifted out there folds in the polynomial. The
  // checksum field still runs through its shifts as four zero bytes; leaving those bytes out would
  // give a different CRC.
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < page.size(); ++i) {
    const bool inChecksumField = i >= 22 && i < 26;
    crc ^= static_cast<std::uint32_t>(inChecksumField ? 0 : static_cast<unsigned char>(page[i]))
           << 24;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
  }
  return crc;
}

// oggPage uses the platform's checksum itself, so the reader tests alone would not notice a
// mistake shared by both sides; the known value and the bitwise version are the outside check.
TEST(HeadlessAudio, OggChecksumIsTheOggCrc) {
  // The check value of this CRC (polynomial 0x04C11DB7, initial 0, no reflection) for the
  // nine digits.
  EXPECT_EQ(platform::oggPageChecksum("123456789"), 0x89A1897Fu);
  // Every byte value, after each other one, and with the checksum field ignored whatever it
  // holds: a page of all 256 values twice over, counting up and down.
  std::string page;
  for (int i = 0; i < 256; ++i) {
    page.push_back(static_cast<char>(i));
  }
  for (int i = 255; i >= 0; --i) {
    page.push_back(static_cast<char>(i));
  }
  EXPECT_EQ(platform::oggPageChecksum(page), bitwiseOggCrc(page));
  std::string otherField = page;
  otherField.replace(22, 4, "\xFF\x01\x80\x7F");
  EXPECT_EQ(platform::oggPageChecksum(otherField), platform::oggPageChecksum(page));
  EXPECT_EQ(platform::oggPageChecksum(""), 0u);
}

TEST(HeadlessAudio, ReadsOggVorbisLengthsFromTheLastGranule) {
  const std::string good = oggVorbis(22050, 44100);
  std::string badChecksum = good;
  badChecksum[badChecksum.size() - 10] ^= 0x40;
  const std::string opus = oggPage(kFirst, 0, 1, 0, {"OpusHead" + std::string(11, '\1')}) +
                           oggPage(kLast, 48000, 1, 1, {"x"});
  struct Case {
    const char* name;
    std::string bytes;
    double seconds;
    const char* problem;
  };
  // A length is the stream's last usable granule over its sample rate. Cutting 20 bytes hits the
  // body of the 284-byte last page, and cutting 270 leaves 14 of its 27 fixed header bytes; both
  // fall back to the page before, 22050 / 22050 = 1.0 s. In the interleaved case serial 7 gives
  // 4000 / 8000 = 0.5 s, and the granule of serial 9 must not count. The search from offset 200
  // finds the third page at 411, so only the two header pages are kept.
  const Case cases[] = {
      {"whole", good, 2.0, ""},
      {"44.1 kHz", oggVorbis(44100, 441000), 10.0, ""},
      {"last page ends no packet", good + oggPage(0, kNoGranule, 7, 4, {std::string(255, 'd')}),
       2.0, ""},
      {"another stream interleaved",
       oggPage(kFirst, 0, 7, 0, {vorbisIdentification(2, 8000)}) +
           oggPage(kFirst, 0, 9, 0, {std::string(40, 't')}) + oggPage(0, 4000, 7, 1, {"s"}) +
           oggPage(0, 999999, 9, 1, {"t"}),
       0.5, ""},
      {"last page cut short", good.substr(0, good.size() - 20), 1.0, "truncated page"},
      {"page header cut short", good.substr(0, good.size() - 270), 1.0, "truncated page"},
      {"checksum wrong on the last page", badChecksum, 1.0, "checksum mismatch"},
      {"garbage after the pages", good + "garbage!garbage!garbage!garbage!", 2.0, "no Ogg page"},
      {"garbage", "RIFF....WAVEfmt garbage garbage garbage", 0.0, "not an Ogg file"},
      {"empty", "", 0.0, "no Ogg page"},
      {"headers only", good.substr(0, good.find("OggS", 200)), 0.0, "no page of sound"},
      {"not Vorbis", opus, 0.0, "not Vorbis"},
      {"sample rate 0", oggPage(kFirst, 0, 3, 0, {vorbisIdentification(1, 0)}), 0.0,
       "no channels or sample rate"},
  };
  for (const Case& c : cases) {
    const SoundFileInfo info = readOggVorbisInfo(c.bytes);
    EXPECT_NEAR(info.lengthSeconds, c.seconds, 1e-9) << c.name;
    if (*c.problem == '\0') {
      EXPECT_EQ(info.problem, "") << c.name;
    } else {
      EXPECT_NE(info.problem.find(c.problem), std::string::npos) << c.name << ": " << info.problem;
    }
  }
  // The later pages start at 58, 411 and 851, none of them a multiple of 5, so a cut above 0 ends
  // inside a page and has a problem to report. New packet sizes in oggVorbis could change that.
  for (std::size_t size = 0; size < good.size(); size += 5) {
    const SoundFileInfo info = readOggVorbisInfo(good.substr(0, size));
    EXPECT_LE(info.lengthSeconds, 1.0) << size;
    EXPECT_FALSE(info.problem.empty()) << size;
  }
}

// Member order matters: audio and world are built from members above them, and world, declared
// last, is destroyed first, while the audio it points to still exists. Files may be added after
// construction, because they are looked up when a clip is loaded.
struct HeadlessAudioWorld {
  engine::MemoryFileSystem files;
  platform::HeadlessAudio audio{files};
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  engine::World world{files, store, services};

  HeadlessAudioWorld() { world.setAudio(&audio); }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      world.step(1.0 / 60.0);
    }
  }
};

TEST(HeadlessAudio, LoadsOggThenWavAndNothingForOtherPaths) {
  HeadlessAudioWorld t;
  t.files.add("Sounds/both.ogg", oggVorbis(8000, 16000));
  t.files.add("Sounds/both.wav", silentWav(1, 8000, 8, 800));
  t.files.add("Sounds/plain.wav", silentWav(1, 8000, 8, 400));
  // Joined to the path "Sounds/", the extension alone would name this file; loadClip must still
  // give null for that path.
  t.files.add("Sounds/.ogg", oggVorbis(8000, 8000));
  t.files.add("Sounds/broken.wav", "RIFF");
  t.files.add("Sounds/cut.ogg", oggVorbis(8000, 16000).substr(0, 200));
  engine::Diagnostics& diagnostics = t.world.diagnostics();

  // Paths are given without an extension. The Ogg file gives 16000 / 8000 = 2.0 s, where the WAV
  // would give 800 / 8000 = 0.1 s.
  auto both = t.audio.loadClip("Sounds/both", diagnostics);
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->path(), "Sounds/both");
  EXPECT_DOUBLE_EQ(both->lengthSeconds(), 2.0) << "the Ogg file comes first";
  auto plain = t.audio.loadClip("Sounds/plain", diagnostics);
  ASSERT_NE(plain, nullptr);
  EXPECT_DOUBLE_EQ(plain->lengthSeconds(), 0.05);
  for (const char* none :
       {"Sounds/", "Sounds/missing", "Sounds/plain.wav", "../Sounds/plain", "/Sounds/plain", ""}) {
    EXPECT_EQ(t.audio.loadClip(none, diagnostics), nullptr) << none;
  }
  EXPECT_TRUE(diagnostics.entries().empty()) << "names without a file are not faults";

  auto broken = t.audio.loadClip("Sounds/broken", diagnostics);
  ASSERT_NE(broken, nullptr) << "the file is there: it plays, for no time";
  EXPECT_EQ(broken->lengthSeconds(), 0.0);
  auto cut = t.audio.loadClip("Sounds/cut", diagnostics);
  ASSERT_NE(cut, nullptr);
  ASSERT_EQ(diagnostics.entries().size(), 2u);
  EXPECT_EQ(diagnostics.entries()[0].where, "Sounds/broken.wav");
  EXPECT_EQ(diagnostics.entries()[0].what, "not a RIFF WAVE file; it plays as a clip of length 0");
  EXPECT_EQ(diagnostics.entries()[1].where, "Sounds/cut.ogg");
}

TEST(HeadlessAudio, LogsEverySoundAndSnapshotsTheSources) {
  HeadlessAudioWorld t;
  t.files.add("Sounds/tune.wav", silentWav(1, 100, 8, 100));
  t.files.add("Sounds/blip.wav", silentWav(1, 100, 8, 10));
  engine::GameObject& room = t.world.createObject("Room");
  engine::GameObject& radio = t.world.createObject("Radio", &room);
  // Two sources on one object are told apart by index, in the order they were added: voice is 0,
  // effects is 1.
  auto& voice = radio.addComponent<engine::AudioSource>();
  auto& effects = radio.addComponent<engine::AudioSource>();
  auto& idle = t.world.createObject("Idle").addComponent<engine::AudioSource>();

  voice.setClip(engine::loadAudioClip(t.world, "Sounds/tune"));
  voice.setLoop(true);
  t.frames(2);
  // The log entry keeps the volume at the moment of the play, 0.25. The later change to 0.5 shows
  // in volumeOf and in the snapshot's sources, but adds no entry.
  voice.setVolume(0.25f);
  voice.play();
  effects.setVolume(0.9f);
  effects.playOneShot(engine::loadAudioClip(t.world, "Sounds/blip"));
  t.frames(1);
  effects.setClip(engine::loadAudioClip(t.world, "Sounds/missing"));
  effects.play();
  voice.setVolume(0.5f);

  ASSERT_EQ(t.audio.log().size(), 3u);
  const platform::AudioLogEntry& play = t.audio.log()[0];
  EXPECT_EQ(play.frame, 2u);
  EXPECT_NEAR(play.timeSeconds, 2.0 / 60.0, 1e-12);
  EXPECT_EQ(play.source, "Room/Radio");
  EXPECT_EQ(play.kind, platform::AudioEventKind::Play);
  EXPECT_EQ(play.clip, "Sounds/tune");
  EXPECT_EQ(play.volume, 0.25f);
  EXPECT_EQ(play.index, 0);
  EXPECT_EQ(t.audio.log()[1].kind, platform::AudioEventKind::OneShot);
  EXPECT_EQ(t.audio.log()[1].index, 1);
  EXPECT_EQ(t.audio.log()[1].volume, 0.9f);
  EXPECT_EQ(t.audio.log()[2].clip, "") << "a play without a clip";
  EXPECT_EQ(t.audio.volumeOf(voice), 0.5f);
  EXPECT_EQ(t.audio.volumeOf(effects), 0.9f);
  EXPECT_EQ(t.audio.volumeOf(idle), std::nullopt) << "never told anything";

  // Taking a snapshot uses up its events: the next one starts after them, so the order of the
  // three snapshot calls in this test matters.
  nlohmann::json first = t.audio.snapshot(t.world);
  EXPECT_EQ(first["events"].size(), 3u);
  EXPECT_EQ(first["events"][0], nlohmann::json::parse(R"({"frame": 2, "time": 0.03333333333333333,
                "source": "Room/Radio", "index": 0, "event": "play", "clip": "Sounds/tune",
                "volume": 0.25})"));
  // 0.9f widened to double is about 0.89999998 and would not equal 0.9, so the snapshot cannot
  // simply widen the float.
  EXPECT_EQ(first["events"][1]["volume"], 0.9) << "shown as the volume that was set";
  EXPECT_TRUE(first["events"][2]["clip"].is_null());
  EXPECT_EQ(first["sources"], nlohmann::json::parse(R"([
      {"object": "Room/Radio", "index": 0, "clip": "Sounds/tune", "volume": 0.5, "loop": true,
       "playing": true},
      {"object": "Room/Radio", "index": 1, "clip": null, "volume": 0.9, "loop": false,
       "playing": false},
      {"object": "Idle", "index": 0, "clip": null, "volume": 1.0, "loop": false,
       "playing": false}])"));

  // The source is stopped before its object is destroyed, and the single event below shows that
  // the destruction logs no second stop.
  voice.stop();
  t.world.destroy(radio);
  t.frames(1);
  nlohmann::json second = t.audio.snapshot(t.world);
  ASSERT_EQ(second["events"].size(), 1u) << "only what happened since the last snapshot";
  EXPECT_EQ(second["events"][0]["event"], "stop");
  EXPECT_TRUE(second["events"][0]["clip"].is_null());
  EXPECT_EQ(second["sources"].size(), 1u);
  EXPECT_EQ(t.audio.snapshot(t.world)["events"].size(), 0u);
  EXPECT_EQ(t.audio.log().size(), 4u) << "the log itself keeps everything";
}

}  // namespace

namespace {

TEST(HeadlessAudio, TheGamesSoundsAllLoad) {
  platform::PosixFileSystem files(MERIVANE_SOURCE_RESOURCES);
  platform::HeadlessAudio audio(files);
  engine::Diagnostics diagnostics;
  struct Group {
    const char* prefix;
    int count;
    double shortest;
    double longest;
  };
  // Files are numbered from 1 to count, so a sound added to a group is covered only once its count
  // is raised. The shortest length is allowed, the longest is not.
  const Group groups[] = {
      {"MusicFile/Bgm/ha_bgm", 2, 2.0, 180.0},
      // Effects are short; the longest are the lullaby and the wireless's recording.
      {"MusicFile/EventSe/e_se", 22, 0.05, 14.0},
      {"MusicFile/MenuSe/menu", 4, 0.05, 0.5},
  };
  for (const Group& group : groups) {
    for (int n = 1; n <= group.count; ++n) {
      const std::string path = group.prefix + std::to_string(n);
      auto clip = audio.loadClip(path, diagnostics);
      ASSERT_NE(clip, nullptr) << path;
      EXPECT_GE(clip->lengthSeconds(), group.shortest) << path;
      EXPECT_LT(clip->lengthSeconds(), group.longest) << path;
    }
  }
  // The house's theme loops for the whole evening: two minutes before it comes round again.
  auto theme = audio.loadClip("MusicFile/Bgm/ha_bgm1", diagnostics);
  ASSERT_NE(theme, nullptr);
  EXPECT_GE(theme->lengthSeconds(), 120.0);
  // A damaged file still gives a clip, so the null checks would miss it; an empty list shows that
  // the files were read without a problem.
  EXPECT_TRUE(diagnostics.entries().empty());
  EXPECT_EQ(audio.loadClip("MusicFile/Bgm/", diagnostics), nullptr);
}

}  // namespace
