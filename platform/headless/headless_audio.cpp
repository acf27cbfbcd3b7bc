/*
 * Reads the length of WAVE and Ogg Vorbis content from its bytes and keeps a silent record of what
 * audio sources do. `loadClip` tries the readers in turn and passes on a length even when a file
 * has a problem, which it reports. The source callbacks append to one log, stamped with the
 * world's frame and time, and keep the last volume per source in a map. `snapshot` hands out the
 * log entries added since its previous call, so calling it moves a shared mark, and reads the
 * state of live sources afresh.
 */
#include "platform/headless/headless_audio.h"

#include <array>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/diagnostics.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace platform {

namespace {

// Little-endian. The caller must have checked that `at + 1` lies inside `bytes`. Going through
// unsigned char keeps a byte of 0x80 or more from being sign-extended over the higher bits.
std::uint32_t readU16(std::string_view bytes, std::uint64_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

std::uint32_t readU32(std::string_view bytes, std::uint64_t at) {
  // The shift binds tighter than the or, so only the second half moves up: bytes 44 AC 00 00 give
  // 0x0000AC44, which is 44100.
  return readU16(bytes, at) | readU16(bytes, at + 2) << 16;
}

std::uint64_t readU64(std::string_view bytes, std::uint64_t at) {
  return static_cast<std::uint64_t>(readU32(bytes, at)) |
         static_cast<std::uint64_t>(readU32(bytes, at + 4)) << 32;
}

// WAVE format codes whose block size gives the sample count: PCM, IEEE float, A-law, mu-law
// and the extensible header (which wraps PCM or float in our content).
constexpr std::array<std::uint32_t, 5> kBlockFormats = {1, 3, 6, 7, 0xFFFE};

constexpr std::uint64_t kOggHeaderBytes = 27;
constexpr std::uint64_t kOggChecksumAt = 22;
constexpr std::uint32_t kOggCrcPolynomial = 0x04C11DB7u;

// What the CRC's eight shifts make of each byte value: one look-up per byte of a page instead
// of eight steps (the music tracks' pages are checked before the first frame).
constexpr std::array<std::uint32_t, 256> kOggCrcOfByte = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
    // The byte starts in the top eight bits because this CRC takes the most significant bit first.
    std::uint32_t crc = byte << 24;
    for (int bit = 0; bit < 8; ++bit) {
      // For byte 1, seven shifts bring its bit to the top and the eighth drops it and mixes in the
      // polynomial, so entry 1 is 0x04C11DB7.
      crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ kOggCrcPolynomial : crc << 1;
    }
    table[byte] = crc;
  }
  return table;
}();
// A granule position of all ones: no packet ends on the page.
constexpr std::uint64_t kNoGranule = ~std::uint64_t{0};
constexpr std::string_view kVorbisIdentification = "\x01vorbis";
// The least first-page body accepted; it keeps the fixed reads at 7, 11 and 12 in
// `readOggVorbisInfo` in bounds.
constexpr std::uint64_t kVorbisIdentificationBytes = 30;

std::string atByte(std::uint64_t at) {
  return " at byte " + std::to_string(at);
}

// Walks up the parents and puts each name in front, as in "Top/Child/Leaf". Siblings with equal
// names give equal paths.
std::string objectPath(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::GameObject* up = object.parent(); up != nullptr; up = up->parent()) {
    path = up->name() + "/" + path;
  }
  return path;
}

// Counts the audio sources that stand before this one among its object's components. Other
// component types do not advance the count: in (other, source A, other, source B), B has index 1.
int sourceIndex(const engine::AudioSource& source) {
  int index = 0;
  for (const auto& component : source.gameObject().components()) {
    if (component.get() == &source) {
      break;
    }
    if (dynamic_cast<const engine::AudioSource*>(component.get()) != nullptr) {
      ++index;
    }
  }
  return index;
}

const char* kindName(AudioEventKind kind) {
  switch (kind) {
    case AudioEventKind::Play:
      return "play";
    case AudioEventKind::OneShot:
      return "oneShot";
    case AudioEventKind::Stop:
      return "stop";
  }
  return "?";
}

// Volumes are floats; six decimals show 0.9 as 0.9 rather than 0.8999999761581421.
double shownVolume(float volume) {
  return std::round(static_cast<double>(volume) * 1e6) / 1e6;
}

// A default-made json value is null, which is how a stop or a play without a clip appears in the
// snapshot.
nlohmann::json clipOrNull(const std::string& clip) {
  return clip.empty() ? nlohmann::json() : nlohmann::json(clip);
}

}  // namespace

// Walks the chunks once and judges what it found afterwards, so unknown chunks are stepped over.
// If chunks repeat, the last 'fmt ' and the first 'data' count.
SoundFileInfo readWavInfo(std::string_view bytes) {
  SoundFileInfo info;
  const std::uint64_t size = bytes.size();
  if (size < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    info.problem = "not a RIFF WAVE file";
    return info;
  }
  bool haveFormat = false;
  std::uint32_t format = 0;
  std::uint32_t channels = 0;
  std::uint32_t rate = 0;
  std::uint32_t blockAlign = 0;
  std::optional<std::uint64_t> dataBytes;
  std::uint64_t declaredDataBytes = 0;
  std::uint64_t at = 12;
  // `at` never passes `size`, since the walk stops before stepping beyond the end; the unsigned
  // subtraction therefore cannot wrap.
  while (size - at >= 8) {
    const std::string_view id = bytes.substr(at, 4);
    const std::uint64_t chunkBytes = readU32(bytes, at + 4);
    const std::uint64_t body = at + 8;
    const std::uint64_t present = size - body;
    if (id == "fmt ") {
      // Both the declared size and the bytes really there must cover the fields read below, the
      // last of which ends at offset 14.
      if (chunkBytes < 16 || present < 16) {
        info.problem = "the 'fmt ' chunk is too short" + atByte(at);
        return info;
      }
      haveFormat = true;
      format = readU16(bytes, body);
      channels = readU16(bytes, body + 2);
      rate = readU32(bytes, body + 4);
      blockAlign = readU16(bytes, body + 12);
    } else if (id == "data" && !dataBytes) {
      declaredDataBytes = chunkBytes;
      // Counts only bytes that are there; the declared size is kept apart so that a shortfall can
      // be told at the end.
      dataBytes = chunkBytes < present ? chunkBytes : present;
    }
    // Chunks are padded to an even size.
    const std::uint64_t next = body + chunkBytes + (chunkBytes & 1);
    // A chunk cut off by the end of the file ends the walk, as does an odd last chunk without its
    // padding byte. The sum is 64-bit, so a declared size near 4 GiB does not overflow.
    if (next > size) {
      break;
    }
    at = next;
  }
  if (!haveFormat) {
    info.problem = "no 'fmt ' chunk";
    return info;
  }
  bool blockFormat = false;
  for (std::uint32_t code : kBlockFormats) {
    blockFormat = blockFormat || code == format;
  }
  if (!blockFormat) {
    info.problem = "format " + std::to_string(format) + " is not one whose length can be read";
    return info;
  }
  if (channels == 0 || rate == 0 || blockAlign == 0) {
    info.problem = "the 'fmt ' chunk gives no channels, sample rate or block size";
    return info;
  }
  if (!dataBytes) {
    info.problem = "no 'data' chunk";
    return info;
  }
  // Whole sample frames: a cut-off frame at the end does not sound.
  const auto frames = *dataBytes / blockAlign;
  // With 88200 data bytes, a block size of 4 and a rate of 44100, there are 22050 frames and the
  // length is 0.5 s.
  info.lengthSeconds = static_cast<double>(frames) / static_cast<double>(rate);
  // The length stays set beside the problem, so a shortened file still plays for what it holds.
  if (*dataBytes < declaredDataBytes) {
    info.problem = "the 'data' chunk declares " + std::to_string(declaredDataBytes) +
                   " bytes but the file holds " + std::to_string(*dataBytes);
  }
  return info;
}

std::uint32_t oggPageChecksum(std::string_view page) {
  std::uint32_t crc = 0;
  for (std::uint64_t i = 0; i < page.size(); ++i) {
    const bool inChecksumField = i >= kOggChecksumAt && i < kOggChecksumAt + 4;
    // The field holds the result of this very sum, so its four bytes count as zero both when a
    // page is written and when it is checked.
    const std::uint32_t byte = inChecksumField ? 0 : static_cast<unsigned char>(page[i]);
    // The top byte leaving the sum is combined with the incoming one, and the table gives the
    // effect of all eight shifts at once.
    crc = (crc << 8) ^ kOggCrcOfByte[(crc >> 24) ^ byte];
  }
  return crc;
}

// A fault in page structure breaks out of the loop and keeps what earlier pages gave; a first page
// that is not usable Vorbis returns at once with length 0.
SoundFileInfo readOggVorbisInfo(std::string_view bytes) {
  SoundFileInfo info;
  const std::uint64_t size = bytes.size();
  std::optional<std::uint32_t> serial;
  std::uint32_t rate = 0;
  std::optional<std::uint64_t> lastGranule;
  std::uint64_t at = 0;
  while (at < size) {
    const std::uint64_t left = size - at;
    // The size checks go in steps, each before the bytes it guards are read: the fixed header,
    // then the segment table, then the body.
    if (left < kOggHeaderBytes) {
      info.problem = "truncated page" + atByte(at);
      break;
    }
    if (bytes.substr(at, 4) != "OggS") {
      info.problem = (at == 0 ? "not an Ogg file" : "no Ogg page" + atByte(at));
      break;
    }
    if (bytes[at + 4] != 0) {
      info.problem = "unknown Ogg page version" + atByte(at);
      break;
    }
    const std::uint64_t granule = readU64(bytes, at + 6);
    const std::uint32_t pageSerial = readU32(bytes, at + 14);
    const std::uint64_t segments = static_cast<unsigned char>(bytes[at + 26]);
    if (left < kOggHeaderBytes + segments) {
      info.problem = "truncated page" + atByte(at);
      break;
    }
    std::uint64_t bodyBytes = 0;
    for (std::uint64_t i = 0; i < segments; ++i) {
      // The body size is the sum of the segment table: entries 255, 255 and 10 make a body of 520
      // bytes and a page of 27 + 3 + 520 = 550.
      bodyBytes += static_cast<unsigned char>(bytes[at + kOggHeaderBytes + i]);
    }
    const std::uint64_t pageBytes = kOggHeaderBytes + segments + bodyBytes;
    if (left < pageBytes) {
      info.problem = "truncated page" + atByte(at);
      break;
    }
    const std::string_view page = bytes.substr(at, pageBytes);
    // Checked before the body or granule is used, so a damaged page cannot change the length.
    if (oggPageChecksum(page) != readU32(bytes, at + kOggChecksumAt)) {
      info.problem = "checksum mismatch on the page" + atByte(at);
      break;
    }
    const std::string_view body = page.substr(kOggHeaderBytes + segments);
    // The first page picks the stream to measure. Its serial number is remembered only once the
    // identification header has passed, so a set `serial` also means that `rate` is not 0.
    if (!serial) {
      if (body.size() < kVorbisIdentificationBytes ||
          body.substr(0, kVorbisIdentification.size()) != kVorbisIdentification) {
        info.problem = "the first stream is not Vorbis";
        return info;
      }
      rate = readU32(body, 12);
      if (readU32(body, 7) != 0 || body[11] == 0 || rate == 0) {
        info.problem = "the Vorbis identification header gives no channels or sample rate";
        return info;
      }
      serial = pageSerial;
    } else if (pageSerial == *serial && granule != kNoGranule) {
      // Overwritten by each later page of the same stream that ends a packet, so the last one
      // stands. Pages of other streams are checked but do not count.
      lastGranule = granule;
    }
    at += pageBytes;
  }
  if (!serial) {
    // Still empty only when the loop never ran, that is for an empty file.
    if (info.problem.empty()) {
      info.problem = "no Ogg page";
    }
    return info;
  }
  // Header pages carry granule 0; a stream whose last granule is still 0 holds no sound.
  if (lastGranule && *lastGranule > 0 && *lastGranule <= (std::uint64_t{1} << 62)) {
    // At a rate of 48000, a last granule of 96000 gives 2 s. A problem found later in the file
    // stays set beside this length.
    info.lengthSeconds = static_cast<double>(*lastGranule) / static_cast<double>(rate);
  } else if (info.problem.empty()) {
    info.problem = "no page of sound after the headers";
  }
  return info;
}

// The first extension whose file loads decides: an .ogg with a problem is reported and still used,
// and the .wav is not tried in its place.
std::shared_ptr<const engine::AudioClip> HeadlessAudio::loadClip(std::string_view path,
                                                                 engine::Diagnostics& diagnostics) {
  // "MusicFile/Bgm/" names a folder, not a clip: refused here before an extension could
  // turn it into a file name.
  if (!engine::Resources::isSafePath(path)) {
    return nullptr;
  }
  struct Kind {
    std::string_view extension;
    SoundFileInfo (*read)(std::string_view bytes);
  };
  static constexpr Kind kKinds[] = {{".ogg", readOggVorbisInfo}, {".wav", readWavInfo}};
  for (const Kind& kind : kKinds) {
    std::string file(path);
    file += kind.extension;
    std::optional<std::string> bytes = resources_.loadFile(file);
    if (!bytes) {
      continue;
    }
    const SoundFileInfo info = kind.read(*bytes);
    if (!info.problem.empty()) {
      diagnostics.report(file, info.lengthSeconds > 0.0
                                   ? info.problem
                                   : info.problem + "; it plays as a clip of length 0");
    }
    // The clip carries the path as asked for, without the extension, and that is the name the log
    // shows.
    return std::make_shared<const engine::AudioClip>(std::string(path), info.lengthSeconds);
  }
  return nullptr;
}

void HeadlessAudio::record(const engine::AudioSource& source, AudioEventKind kind,
                           const engine::AudioClip* clip, float volume) {
  const engine::World& world = source.world();
  // The entry holds its own strings and no pointer to the source or clip, so it stays readable
  // after both are gone.
  log_.push_back(AudioLogEntry{world.frameCount(), world.timeSeconds(),
                               objectPath(source.gameObject()), sourceIndex(source), kind,
                               clip != nullptr ? clip->path() : std::string(), volume});
}

void HeadlessAudio::sourcePlayed(const engine::AudioSource& source, const engine::AudioClip* clip) {
  // A play also stores the volume, so `volumeOf` has an answer for a source whose volume never
  // changed.
  volumes_[&source] = source.volume();
  record(source, AudioEventKind::Play, clip, source.volume());
}

void HeadlessAudio::sourcePlayedOneShot(const engine::AudioSource& source,
                                        const engine::AudioClip& clip, float volume) {
  // The volume here belongs to this one sound, so it is logged but not stored as the source's own.
  record(source, AudioEventKind::OneShot, &clip, volume);
}

void HeadlessAudio::sourceStopped(const engine::AudioSource& source) {
  record(source, AudioEventKind::Stop, nullptr, source.volume());
}

void HeadlessAudio::sourceVolumeChanged(const engine::AudioSource& source, float volume) {
  volumes_[&source] = volume;
}

void HeadlessAudio::sourceRemoved(const engine::AudioSource& source) {
  // The map is keyed by address. Without this, a new source made at the same address would seem to
  // have the old one's volume.
  volumes_.erase(&source);
}

std::optional<float> HeadlessAudio::volumeOf(const engine::AudioSource& source) const {
  auto it = volumes_.find(&source);
  if (it == volumes_.end()) {
    return std::nullopt;
  }
  return it->second;
}

nlohmann::json HeadlessAudio::snapshot(const engine::World& world) {
  nlohmann::json events = nlohmann::json::array();
  for (size_t i = reported_; i < log_.size(); ++i) {
    const AudioLogEntry& entry = log_[i];
    events.push_back({{"frame", entry.frame},
                      {"time", entry.timeSeconds},
                      {"source", entry.source},
                      {"index", entry.index},
                      {"event", kindName(entry.kind)},
                      {"clip", clipOrNull(entry.clip)},
                      {"volume", shownVolume(entry.volume)}});
  }
  // With 5 entries and a mark of 3, this call gives entries 3 and 4 and moves the mark to 5. The
  // log itself keeps everything for `log()`.
  reported_ = log_.size();

  std::vector<engine::AudioSource*> sources;
  world.findComponents(sources);
  nlohmann::json states = nlohmann::json::array();
  for (const engine::AudioSource* source : sources) {
    const auto& clip = source->clip();
    states.push_back({{"object", objectPath(source->gameObject())},
                      {"index", sourceIndex(*source)},
                      {"clip", clip != nullptr ? nlohmann::json(clip->path()) : nlohmann::json()},
                      {"volume", shownVolume(source->volume())},
                      {"loop", source->loop()},
                      {"playing", source->isPlaying()}});
  }
  return {{"events", std::move(events)}, {"sources", std::move(states)}};
}

}  // namespace platform
