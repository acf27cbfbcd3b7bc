#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;
struct _Mix_Music;  // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name for Mix_Music

namespace engine {
class FileSystem;
}

namespace platform {

class MixerLibrary;

/// Sound through SDL_mixer. Each audio source gets a mixer channel of its own for its voice
/// (play, loop, volume, stop); one-shots take any free channel, so they overlap, and are
/// stopped with their source. A short clip is decoded when it loads, which gives its length
/// and tells whether it sounds, and let go again; it is decoded again when it plays and held
/// for the next time. Clips held decoded take at most `kHeldBytes` beside the one playing last:
/// past that, those not sounding are let go, the one played longest ago first, so the effects
/// of screens not reached or long left take no memory.
///
/// A clip is the first file found of `<path>.ogg`, then `<path>.wav`, as the headless backend
/// picks it, so both front ends give a clip the same length. When both exist the Ogg file is
/// played. A file found is the clip even when it does not decode: it is reported, has length
/// 0 and plays nothing (the other file of the same name is not tried).
///
/// When the mixer cannot decode Ogg Vorbis (built without it, or `decodeOgg` is false) the
/// order turns round: `<path>.wav` first; an Ogg file with no WAV beside it still gives a
/// clip, of the length its header gives, which is reported and plays nothing.
///
/// Long Ogg Vorbis clips (music tracks, `kStreamSeconds` or more by their header) are not
/// decoded when loaded: the first voice to play one streams it through SDL_mixer's music
/// stream, decoding as it sounds. The mixer has one music stream, so a second voice playing a
/// long clip meanwhile (the other track of a cross-fade), or a one-shot of one, gets the clip
/// decoded whole on a channel of its own, as a short clip is. A streamed clip's length is the
/// one its header gives (what the headless backend gives it).
///
/// Without an audio device (none opens, or `openDevice` is false) clips still load, with the
/// length their file's header gives, and nothing sounds: the game runs the same. The device
/// can be opened later with `openDevice()` (the window does it once its first frame is on
/// screen): clips loaded before are decoded then (and let go again, as above), and voices playing
/// (looping ones, or those whose clip has not had time to end) start from their beginning.
///
/// SDL_mixer itself is not linked: it is loaded (`MixerLibrary`, by its soname) when the device
/// is first opened and SDL has an audio driver, so a backend whose device is never asked for,
/// or a machine with no sound, never loads it. When it cannot be
/// loaded no device opens, `deviceError()` says why, and the game runs as without a device.
/// Does not own the file system; it must outlive the backend, and the backend every world it
/// serves.
class SdlAudio final : public engine::AudioBackend {
 public:
  /// Clips of at least this many seconds (Ogg Vorbis only) are streamed.
  static constexpr double kStreamSeconds = 2.0;
  /// The soname SDL_mixer is loaded by, as its package installs it: the system's loader finds
  /// it in its usual folders.
  static constexpr const char* kMixerSoname = "libSDL2_mixer-2.0.so.0";

  /// `mixerSoname`: the soname SDL_mixer is loaded by (another name only to see what a
  /// machine without it gets).
  explicit SdlAudio(const engine::FileSystem& files, bool openDevice = true, bool decodeOgg = true,
                    const char* mixerSoname = kMixerSoname);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  /// Loads SDL_mixer when not loaded yet, opens the audio device when none is open yet,
  /// decodes the clips loaded until now and starts the voices that are playing. Decoding
  /// problems go to `diagnostics`. Returns whether a device is open; when not, `deviceError()`
  /// says why (SDL_mixer not found among them).
  bool openDevice(engine::Diagnostics& diagnostics);

  /// Whether an audio device is open.
  bool hasDevice() const { return device_; }
  /// Why no device is open (empty when one is).
  const std::string& deviceError() const { return deviceError_; }
  /// Whether Ogg Vorbis files are decoded: the mixer has a decoder for them (asked once,
  /// when the device opens) and `decodeOgg` allowed it. False without a device.
  bool decodesOgg() const { return decodesOgg_; }
  /// Bytes of decoded samples held for clips not sounding before the oldest is let go.
  static constexpr size_t kHeldBytes = size_t{1024} * 1024;
  /// Clips held decoded now (0 without a device).
  size_t decodedClips() const { return chunks_.size(); }
  /// Whether `clip` is held decoded now.
  bool holdsDecoded(const engine::AudioClip& clip) const { return chunks_.count(&clip) != 0; }
  /// Mixer channels sounding now, the music stream counting as one (0 without a device).
  int channelsPlaying() const;
  /// Whether a voice is streaming a clip through the music stream now.
  bool streaming() const;

  /// What a source's own voice is doing on the mixer.
  struct VoiceState {
    bool sounding = false;
    /// The channel's volume, 0..1 in steps of 1/128.
    float volume = 0.0f;
  };
  /// The state of `source`'s voice; none when it has none (never played, or no device).
  std::optional<VoiceState> voiceState(const engine::AudioSource& source) const;

  std::shared_ptr<const engine::AudioClip> loadClip(std::string_view path,
                                                    engine::Diagnostics& diagnostics) override;
  void sourcePlayed(const engine::AudioSource& source, const engine::AudioClip* clip) override;
  void sourcePlayedOneShot(const engine::AudioSource& source, const engine::AudioClip& clip,
                           float volume) override;
  void sourceStopped(const engine::AudioSource& source) override;
  void sourceVolumeChanged(const engine::AudioSource& source, float volume) override;
  void sourceRemoved(const engine::AudioSource& source) override;

 private:
  struct Decoded;
  Decoded decode(const std::string& file, const std::string& bytes, bool ogg, double headerLength,
                 engine::Diagnostics& diagnostics);
  void keep(const engine::AudioClip& clip, const std::string& file, Decoded decoded);
  int freeChannel();
  int voiceOf(const engine::AudioSource& source);
  /// The decoded samples of `clip` for playing it now, decoded when not held.
  Mix_Chunk* chunkOf(const engine::AudioClip& clip);
  /// Whether a mixer channel plays `chunk` now.
  bool sounding(const Mix_Chunk* chunk) const;
  /// Lets go of quiet chunks, the one played longest ago first, until those held fit in
  /// `kHeldBytes`; `keep` stays.
  void dropQuietChunks(const Mix_Chunk* keep);
  /// `source`'s voice plays `clip` (null: falls silent): on the stream when the clip is long
  /// and the stream free, else on the voice's own channel.
  void startVoice(const engine::AudioSource& source, const engine::AudioClip* clip, bool loop,
                  float volume);
  bool startStream(const engine::AudioSource& source, const engine::AudioClip& clip, bool loop,
                   float volume);
  void stopStream();

  const engine::FileSystem& files_;
  /// SDL_mixer's functions, once it is loaded (with the first device opened); every call to
  /// the mixer goes through it, and none is made without a device.
  std::unique_ptr<const MixerLibrary> mixer_;
  bool device_ = false;
  bool decodeOgg_ = true;
  bool decodesOgg_ = false;
  std::string mixerSoname_;
  std::string deviceError_;
  int sampleRate_ = 0;
  int bytesPerFrame_ = 0;
  std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> clips_;
  /// Decoded samples held, and when each last played (in plays counted by `plays_`).
  struct HeldChunk {
    Mix_Chunk* chunk = nullptr;
    std::uint64_t lastPlayed = 0;
  };
  std::unordered_map<const engine::AudioClip*, HeldChunk> chunks_;
  size_t heldBytes_ = 0;
  std::uint64_t plays_ = 0;
  /// Long Ogg clips by their file's bytes, streamed from there (or decoded on demand).
  std::unordered_map<const engine::AudioClip*, std::string> streamable_;
  /// Short clips that decoded when loaded: their file, decoded again when played while not held.
  std::unordered_map<const engine::AudioClip*, std::string> effectFiles_;
  /// Clips loaded before the device opened: their file, decoded when it opens.
  std::unordered_map<const engine::AudioClip*, std::string> undecoded_;
  /// Voices playing before the device opened, as they were last told.
  struct WaitingVoice {
    const engine::AudioClip* clip = nullptr;
    bool loop = false;
    float volume = 1.0f;
  };
  std::unordered_map<const engine::AudioSource*, WaitingVoice> waiting_;
  /// The music stream, and whose voice it is (null: nobody's).
  _Mix_Music* music_ = nullptr;
  const engine::AudioSource* musicOwner_ = nullptr;
  std::unordered_map<const engine::AudioSource*, int> voices_;
  /// Per mixer channel: whose one-shot it plays (null: none), and whether it is a voice.
  std::vector<const engine::AudioSource*> oneShotOwner_;
  std::vector<bool> isVoice_;
};

}  // namespace platform
