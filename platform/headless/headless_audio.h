#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/file_system.h"
#include "engine/resources.h"

namespace engine {
class World;
}

namespace platform {

/// What could be read of a sound file's header.
struct SoundFileInfo {
  /// Seconds of sound the file holds; what could still be read when `problem` is set (0 when
  /// nothing could).
  double lengthSeconds = 0.0;
  /// Empty when the file read cleanly; otherwise what is wrong with it.
  std::string problem;
};

/// Reads the length of a RIFF WAVE file from its 'fmt ' and 'data' chunks. A data chunk cut
/// short by the end of the file counts the bytes that are there, and says so.
SoundFileInfo readWavInfo(std::string_view bytes);

/// Reads the length of an Ogg Vorbis file: the sample rate from the identification header of
/// the first stream, the sample count from the granule position of that stream's last page.
/// Pages are walked from the start and checked (capture pattern, version, bounds, checksum);
/// the walk ends at the first page that fails, and the length is that of the pages before it.
SoundFileInfo readOggVorbisInfo(std::string_view bytes);

/// The checksum of an Ogg page (CRC-32, polynomial 0x04C11DB7, no reflection, initial value
/// 0), computed with the page's checksum field taken as zero.
std::uint32_t oggPageChecksum(std::string_view page);

/// What a source did, as the headless backend records it.
enum class AudioEventKind { Play, OneShot, Stop };

/// One entry of the headless audio log.
struct AudioLogEntry {
  /// `World::frameCount()` and `World::timeSeconds()` when it happened.
  std::uint64_t frame = 0;
  double timeSeconds = 0.0;
  /// The source's object, as its path of names from the top ("MyAppCommon").
  std::string source;
  /// The source's place among the audio sources of its object, from 0.
  int index = 0;
  AudioEventKind kind = AudioEventKind::Play;
  /// The clip's resource path; empty for a play without a clip and for a stop.
  std::string clip;
  /// The source's volume (0..1) at that moment; for a one-shot, the volume it sounds at.
  float volume = 0.0f;
};

/// The headless sound output: loads clips from the content folder (`<path>.ogg`, then
/// `<path>.wav`) and reads their length from the file's header, makes no sound, and keeps a
/// log of every play, one-shot and stop and the volume each source was last given.
///
/// A file that exists but whose length cannot be read still gives a clip, of length 0 (it
/// shows in the log like any other and ends at once), and a diagnostic naming the file. A
/// path that names no file gives no clip and no diagnostic.
///
/// Does not own the file system; it must outlive this backend, and this backend the world.
class HeadlessAudio final : public engine::AudioBackend {
 public:
  explicit HeadlessAudio(const engine::FileSystem& files) : resources_(files) {}

  std::shared_ptr<const engine::AudioClip> loadClip(std::string_view path,
                                                    engine::Diagnostics& diagnostics) override;
  void sourcePlayed(const engine::AudioSource& source, const engine::AudioClip* clip) override;
  void sourcePlayedOneShot(const engine::AudioSource& source, const engine::AudioClip& clip,
                           float volume) override;
  void sourceStopped(const engine::AudioSource& source) override;
  void sourceVolumeChanged(const engine::AudioSource& source, float volume) override;
  void sourceRemoved(const engine::AudioSource& source) override;

  /// Every play, one-shot and stop since this backend was made, oldest first.
  const std::vector<AudioLogEntry>& log() const { return log_; }
  /// The volume the backend last heard for `source` (from a volume change or a play); none
  /// when it has heard nothing of it.
  std::optional<float> volumeOf(const engine::AudioSource& source) const;

  /// The audio part of a headless snapshot:
  /// - "events": the log entries since the previous call, each {"frame", "time", "source",
  ///   "index", "event" ("play", "oneShot" or "stop"), "clip" (path or null), "volume"};
  /// - "sources": every live audio source of `world` in creation order, each {"object" (its
  ///   path of names), "index" (its place among that object's audio sources, from 0), "clip"
  ///   (path or null), "volume", "loop", "playing"}.
  /// Volumes are rounded to six decimals.
  nlohmann::json snapshot(const engine::World& world);

 private:
  void record(const engine::AudioSource& source, AudioEventKind kind, const engine::AudioClip* clip,
              float volume);

  engine::Resources resources_;
  std::vector<AudioLogEntry> log_;
  size_t reported_ = 0;
  std::map<const engine::AudioSource*, float> volumes_;
};

}  // namespace platform
