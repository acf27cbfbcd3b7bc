/*
 * Turns the play, stop and volume calls of audio sources into SDL_mixer calls, and sound files
 * into clips. Loading records under a clip's address where its sound can be had again: a file
 * name, an Ogg file's bytes, or a name to decode once a device opens. Playing goes through
 * startVoice(), which tries the music stream first and falls back on chunkOf() and a channel.
 * Until openDevice() succeeds, mixer_ may be null, so the source callbacks test device_ first and
 * note looping and plain plays in waiting_, which openDevice() then starts.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/diagnostics.h"
#include "engine/file_system.h"
#include "engine/resources.h"
#include "platform/headless/headless_audio.h"
#include "platform/sdl/mixer_library.h"

namespace platform {

namespace {

// Channels to begin with; freeChannel() doubles the number when all are taken: 16, 32, 64.
constexpr int kFirstChannels = 16;

// Maps 0..1 to the mixer's whole steps, 0..128: 0.3 gives 38.4, so 38. The clamp matters below 0
// too, as the mixer takes a negative volume as a question and changes nothing.
int mixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// What decode() found: a chunk, or bytes to stream, or neither for a clip that stays silent. The
// chunk is freed by keep(), which must therefore be given every result.
struct SdlAudio::Decoded {
  double length = 0.0;
  Mix_Chunk* chunk = nullptr;
  /// The file's bytes, for a clip that is streamed.
  std::optional<std::string> stream;
};

SdlAudio::SdlAudio(const engine::FileSystem& files, bool openDevice, bool decodeOgg,
                   const char* mixerSoname)
    : files_(files), decodeOgg_(decodeOgg), mixerSoname_(mixerSoname) {
  if (!openDevice) {
    deviceError_ = "no audio device asked for";
    return;
  }
  engine::Diagnostics nothingLoadedYet;
  // The parameter openDevice hides the method of that name, hence `this->`. No clip is loaded at
  // this point, so nothing is decoded and the local diagnostics receive no report.
  this->openDevice(nothingLoadedYet);
}

// Each failure undoes the SDL and mixer start-up done before it, so the call can be repeated. A
// library that did load stays in mixer_ even when the device does not open, and the next attempt
// uses it again.
bool SdlAudio::openDevice(engine::Diagnostics& diagnostics) {
  if (device_) {
    return true;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    deviceError_ = SDL_GetError();
    return false;
  }
  // Loaded only once SDL has an audio driver: a machine without sound never loads it.
  if (mixer_ == nullptr) {
    auto mixer = std::make_unique<MixerLibrary>(mixerSoname_.c_str());
    if (!mixer->ok()) {
      deviceError_ = mixer->error();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    mixer_ = std::move(mixer);
  }
  // Loads the Ogg Vorbis decoder; a mixer built without one answers without the flag, and
  // then only WAV files sound.
  const bool oggLoaded = (mixer_->init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
  // Stereo at 44100 Hz in buffers of 1024 frames, about 23 ms each. The device's actual format is
  // asked for below, since lengths are computed from it.
  if (mixer_->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    deviceError_ = Mix_GetError();
    mixer_->quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  deviceError_.clear();
  Uint16 format = 0;
  int channels = 0;
  mixer_->querySpec(&sampleRate_, &format, &channels);
  // 16-bit stereo gives 16 / 8 * 2 = 4 bytes a frame; a chunk of 176400 bytes at 44100 Hz then
  // lasts 176400 / 4 / 44100 = 1 second.
  bytesPerFrame_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  mixer_->allocateChannels(kFirstChannels);
  oneShotOwner_.assign(kFirstChannels, nullptr);
  isVoice_.assign(kFirstChannels, false);
  device_ = true;
  // Short sounds are decoded whole into chunks, so the chunk decoders (listed when the device
  // opens) must include Ogg too.
  decodesOgg_ = decodeOgg_ && oggLoaded && mixer_->hasChunkDecoder("OGG") == SDL_TRUE;

  // What was loaded and played meanwhile. A clip's length stays what it was given.
  for (auto& [clip, file] : undecoded_) {
    const bool ogg = file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0;
    if (std::optional<std::string> bytes = files_.readFile(file)) {
      keep(*clip, file, decode(file, *bytes, ogg, clip->lengthSeconds(), diagnostics));
    }
  }
  // The clips had to be decoded before the voices start: startVoice() finds a clip's sound only
  // through the maps that keep() fills.
  undecoded_.clear();
  std::unordered_map<const engine::AudioSource*, WaitingVoice> waiting;
  waiting.swap(waiting_);
  // The map has no set order, so when several long clips wait, which of them gets the music stream
  // is not determined; the others are decoded whole.
  for (const auto& [source, voice] : waiting) {
    startVoice(*source, voice.clip, voice.loop, voice.volume);
  }
  return true;
}

// Sound is halted first, then the music and chunks are freed, and the device closes last. Without
// a device there is nothing of the mixer's to release.
SdlAudio::~SdlAudio() {
  if (!device_) {
    return;
  }
  stopStream();
  mixer_->haltChannel(-1);
  for (auto& [clip, held] : chunks_) {
    mixer_->freeChunk(held.chunk);
  }
  mixer_->closeAudio();
  mixer_->quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::channelsPlaying() const {
  return device_ ? mixer_->playing(-1) + (streaming() ? 1 : 0) : 0;
}

bool SdlAudio::streaming() const {
  // music_ stays set after a track ends by itself, so the mixer is asked as well. The null test
  // also keeps this from reaching mixer_ before the library is loaded.
  return music_ != nullptr && mixer_->playingMusic() != 0;
}

// Needs an open device. The length returned is the header's for an Ogg clip that is streamed or
// cannot be decoded here, the measured one for a chunk, and 0 when decoding fails.
SdlAudio::Decoded SdlAudio::decode(const std::string& file, const std::string& bytes, bool ogg,
                                   double headerLength, engine::Diagnostics& diagnostics) {
  Decoded decoded;
  decoded.length = headerLength;
  if (ogg && !decodesOgg_) {
    diagnostics.report(file, "SDL_mixer here decodes no Ogg Vorbis; the clip plays nothing");
    return decoded;
  }
  if (ogg && headerLength >= kStreamSeconds) {
    // Decoded as it sounds, or whole when first needed beside the stream.
    decoded.stream = bytes;
    return decoded;
  }
  // The mixer converts the samples to the device's format, so alen counts device bytes. The final
  // 1 makes it close the SDL_RWops itself; the bytes need to last only for this call.
  decoded.chunk =
      mixer_->loadWavRw(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  std::string problem = decoded.chunk == nullptr ? Mix_GetError() : "";
  if (decoded.chunk != nullptr && decoded.chunk->alen == 0) {
    // An Ogg file cut off after its headers decodes to nothing at all.
    mixer_->freeChunk(decoded.chunk);
    decoded.chunk = nullptr;
    problem = "no sound in it";
  }
  if (decoded.chunk == nullptr) {
    diagnostics.report(file,
                       "cannot decode the sound: " + problem + "; it plays as a clip of length 0");
    decoded.length = 0.0;
  } else if (bytesPerFrame_ > 0 && sampleRate_ > 0) {
    // What the mixer will play is the truth about the length.
    decoded.length = static_cast<double>(decoded.chunk->alen) / bytesPerFrame_ / sampleRate_;
  }
  return decoded;
}

// A clip with neither chunk nor stream enters no map, and chunkOf() later returns null for it.
void SdlAudio::keep(const engine::AudioClip& clip, const std::string& file, Decoded decoded) {
  if (decoded.chunk != nullptr) {
    // Its length and that it sounds are known now; the samples wait until it plays.
    mixer_->freeChunk(decoded.chunk);
    effectFiles_.emplace(&clip, file);
  }
  if (decoded.stream) {
    streamable_.emplace(&clip, std::move(*decoded.stream));
  }
}

std::shared_ptr<const engine::AudioClip> SdlAudio::loadClip(std::string_view path,
                                                            engine::Diagnostics& diagnostics) {
  // The answer may be a null clip: a path with no file is remembered too, and the disk is not
  // searched again.
  if (auto it = clips_.find(path); it != clips_.end()) {
    return it->second;
  }
  if (!engine::Resources::isSafePath(path)) {
    return nullptr;
  }
  // Ogg first, as the headless backend; WAV first when Ogg would not sound.
  const bool oggFirst = decodesOgg_ || !device_;
  const char* const order[] = {oggFirst ? ".ogg" : ".wav", oggFirst ? ".wav" : ".ogg"};
  std::shared_ptr<const engine::AudioClip> clip;
  for (const char* extension : order) {
    std::string file = std::string(path) + extension;
    std::optional<std::string> bytes = files_.readFile(file);
    if (!bytes) {
      continue;
    }
    const bool ogg = std::string_view(extension) == ".ogg";
    SoundFileInfo info = ogg ? readOggVorbisInfo(*bytes) : readWavInfo(*bytes);
    // Without a device only the header is read, and whether the mixer can decode Ogg is not known
    // yet.
    if (!device_) {
      if (!info.problem.empty()) {
        diagnostics.report(file, info.problem);
      }
      clip = std::make_shared<engine::AudioClip>(std::string(path), info.lengthSeconds);
      // Decoded if a device opens later; a file that is not sound never will be.
      if (info.problem.empty()) {
        undecoded_.emplace(clip.get(), file);
      }
      break;
    }
    Decoded decoded = decode(file, *bytes, ogg, info.lengthSeconds, diagnostics);
    clip = std::make_shared<engine::AudioClip>(std::string(path), decoded.length);
    keep(*clip, file, std::move(decoded));
    break;
  }
  // Nothing removes entries here, so each clip lives as long as the backend and its address can
  // serve as the key of the other maps.
  clips_.emplace(std::string(path), clip);
  return clip;
}

// Returns null for a clip that has no sound or no longer decodes. plays_ goes up with each request
// and serves as the clock by which dropQuietChunks() tells which chunk is oldest.
Mix_Chunk* SdlAudio::chunkOf(const engine::AudioClip& clip) {
  ++plays_;
  if (auto it = chunks_.find(&clip); it != chunks_.end()) {
    it->second.lastPlayed = plays_;
    return it->second.chunk;
  }
  Mix_Chunk* chunk = nullptr;
  if (auto effect = effectFiles_.find(&clip); effect != effectFiles_.end()) {
    if (std::optional<std::string> bytes = files_.readFile(effect->second)) {
      chunk =
          mixer_->loadWavRw(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    }
  } else if (auto stream = streamable_.find(&clip); stream != streamable_.end()) {
    // A long clip wanted beside the stream: decoded whole, and held like a short one.
    chunk = mixer_->loadWavRw(
        SDL_RWFromConstMem(stream->second.data(), static_cast<int>(stream->second.size())), 1);
  }
  if (chunk != nullptr) {
    chunks_.emplace(&clip, HeldChunk{chunk, plays_});
    heldBytes_ += chunk->alen;
    // The new chunk is not on a channel yet and would count as quiet, so it is named as the one to
    // keep.
    dropQuietChunks(chunk);
  }
  return chunk;
}

bool SdlAudio::sounding(const Mix_Chunk* chunk) const {
  for (size_t i = 0; i < isVoice_.size(); ++i) {
    const int channel = static_cast<int>(i);
    // A channel still names its last chunk after it has finished, so it must also be playing.
    // Voices and one-shots are both covered.
    if (mixer_->playing(channel) != 0 && mixer_->getChunk(channel) == chunk) {
      return true;
    }
  }
  return false;
}

// Holding 900 KiB and adding 300 KiB makes 1200, over the limit of 1024; letting go of a quiet 200
// KiB chunk leaves 1000 and the loop ends. When every other chunk is sounding, it gives up and
// stays over the limit, since freeing a playing chunk would cut its sound off.
void SdlAudio::dropQuietChunks(const Mix_Chunk* keep) {
  while (heldBytes_ > kHeldBytes) {
    auto oldest = chunks_.end();
    for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
      if (it->second.chunk != keep && !sounding(it->second.chunk) &&
          (oldest == chunks_.end() || it->second.lastPlayed < oldest->second.lastPlayed)) {
        oldest = it;
      }
    }
    if (oldest == chunks_.end()) {
      return;
    }
    heldBytes_ -= oldest->second.chunk->alen;
    mixer_->freeChunk(oldest->second.chunk);
    chunks_.erase(oldest);
  }
}

std::optional<SdlAudio::VoiceState> SdlAudio::voiceState(const engine::AudioSource& source) const {
  // The stream is looked at first, because its owner may also hold a channel from an earlier clip,
  // now halted. A volume of -1 only asks. Without a device there is neither owner nor voice, so
  // mixer_ is not touched.
  if (musicOwner_ == &source) {
    return VoiceState{streaming(), static_cast<float>(mixer_->volumeMusic(-1)) / MIX_MAX_VOLUME};
  }
  auto it = voices_.find(&source);
  if (it == voices_.end()) {
    return std::nullopt;
  }
  return VoiceState{mixer_->playing(it->second) != 0,
                    static_cast<float>(mixer_->volume(it->second, -1)) / MIX_MAX_VOLUME};
}

// Voice channels are passed over even when quiet. The channel returned is not reserved: the caller
// must mark it or play on it before asking for another.
int SdlAudio::freeChannel() {
  for (size_t i = 0; i < isVoice_.size(); ++i) {
    if (!isVoice_[i] && mixer_->playing(static_cast<int>(i)) == 0) {
      // Otherwise stopping the source whose one-shot ended here would halt the next sound on this
      // channel.
      oneShotOwner_[i] = nullptr;
      return static_cast<int>(i);
    }
  }
  // All 16 taken: the mixer and both vectors grow to 32 together, as they share their indexes, and
  // channel 16, the first new one, is returned.
  size_t first = isVoice_.size();
  mixer_->allocateChannels(static_cast<int>(first * 2));
  isVoice_.resize(first * 2, false);
  oneShotOwner_.resize(first * 2, nullptr);
  return static_cast<int>(first);
}

// Once given, the channel belongs to the source until sourceRemoved(), through stops and changes
// of clip.
int SdlAudio::voiceOf(const engine::AudioSource& source) {
  if (auto it = voices_.find(&source); it != voices_.end()) {
    return it->second;
  }
  int channel = freeChannel();
  isVoice_[static_cast<size_t>(channel)] = true;
  voices_.emplace(&source, channel);
  return channel;
}

// False means the caller should play the clip on a channel instead. A stream that has run out may
// be taken over from another source.
bool SdlAudio::startStream(const engine::AudioSource& source, const engine::AudioClip& clip,
                           bool loop, float volume) {
  auto it = streamable_.find(&clip);
  if (it == streamable_.end() || (streaming() && musicOwner_ != &source)) {
    return false;
  }
  stopStream();
  // The music reads straight from the string in streamable_ while it plays, so that entry must not
  // be changed or erased.
  music_ = mixer_->loadMusRw(
      SDL_RWFromConstMem(it->second.data(), static_cast<int>(it->second.size())), 1);
  if (music_ == nullptr) {
    return false;
  }
  musicOwner_ = &source;
  mixer_->volumeMusic(mixerVolume(volume));
  // Music counts plays, so 1 is once; channels count repeats, so once is 0 there. For both, -1
  // loops without end.
  if (mixer_->playMusic(music_, loop ? -1 : 1) != 0) {
    stopStream();
    return false;
  }
  return true;
}

void SdlAudio::stopStream() {
  if (music_ != nullptr) {
    mixer_->haltMusic();
    mixer_->freeMusic(music_);
    music_ = nullptr;
  }
  musicOwner_ = nullptr;
}

void SdlAudio::sourcePlayed(const engine::AudioSource& source, const engine::AudioClip* clip) {
  if (!device_) {
    if (clip != nullptr) {
      waiting_[&source] = {clip, source.loop(), source.volume()};
    } else {
      waiting_.erase(&source);
    }
    return;
  }
  startVoice(source, clip, source.loop(), source.volume());
}

void SdlAudio::startVoice(const engine::AudioSource& source, const engine::AudioClip* clip,
                          bool loop, float volume) {
  // A voice plays one thing: what it played on the stream or on its channel stops.
  if (musicOwner_ == &source) {
    stopStream();
  }
  if (auto it = voices_.find(&source); it != voices_.end()) {
    // Halted before the new clip is looked up, so the old sound ends even if the new one is
    // silent, and its chunk may be let go to make room.
    mixer_->haltChannel(it->second);
  }
  if (clip == nullptr || startStream(source, *clip, loop, volume)) {
    return;
  }
  // The chunk comes first, so a clip without sound takes no channel.
  if (Mix_Chunk* chunk = chunkOf(*clip)) {
    int channel = voiceOf(source);
    mixer_->volume(channel, mixerVolume(volume));
    mixer_->playChannelTimed(channel, chunk, loop ? -1 : 0, -1);
  }
}

void SdlAudio::sourcePlayedOneShot(const engine::AudioSource& source, const engine::AudioClip& clip,
                                   float volume) {
  // A one-shot played without a device is lost; unlike a voice, it is not kept for later.
  Mix_Chunk* chunk = device_ ? chunkOf(clip) : nullptr;
  if (chunk == nullptr) {
    return;
  }
  int channel = freeChannel();
  oneShotOwner_[static_cast<size_t>(channel)] = &source;
  // Set each time, because a reused channel keeps the volume of its last sound.
  mixer_->volume(channel, mixerVolume(volume));
  mixer_->playChannelTimed(channel, chunk, 0, -1);
}

void SdlAudio::sourceStopped(const engine::AudioSource& source) {
  if (!device_) {
    waiting_.erase(&source);
    return;
  }
  if (musicOwner_ == &source) {
    stopStream();
  }
  if (auto it = voices_.find(&source); it != voices_.end()) {
    mixer_->haltChannel(it->second);
  }
  // An entry may name a one-shot that has already ended; halting its quiet channel changes
  // nothing.
  for (size_t i = 0; i < oneShotOwner_.size(); ++i) {
    if (oneShotOwner_[i] == &source) {
      mixer_->haltChannel(static_cast<int>(i));
      oneShotOwner_[i] = nullptr;
    }
  }
}

// Reaches only the source's own voice; one-shots already playing keep the volume they started
// with.
void SdlAudio::sourceVolumeChanged(const engine::AudioSource& source, float volume) {
  if (!device_) {
    if (auto it = waiting_.find(&source); it != waiting_.end()) {
      it->second.volume = volume;
    }
    return;
  }
  if (musicOwner_ == &source) {
    mixer_->volumeMusic(mixerVolume(volume));
  }
  if (auto it = voices_.find(&source); it != voices_.end()) {
    mixer_->volume(it->second, mixerVolume(volume));
  }
}

// Must be called before the source is destroyed: the maps know it by address, and a new source at
// that address would inherit its channel.
void SdlAudio::sourceRemoved(const engine::AudioSource& source) {
  sourceStopped(source);
  if (auto it = voices_.find(&source); it != voices_.end()) {
    isVoice_[static_cast<size_t>(it->second)] = false;
    voices_.erase(it);
  }
}

}  // namespace platform
