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

namespace platform {

namespace {

constexpr int kFirstChannels = 16;

int mixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio(const engine::FileSystem& files, bool openDevice, bool decodeOgg)
    : files_(files) {
  if (!openDevice) {
    deviceError_ = "no audio device asked for";
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    deviceError_ = SDL_GetError();
    return;
  }
  // Loads the Ogg Vorbis decoder; a mixer built without one answers without the flag, and
  // then only WAV files sound.
  const bool oggLoaded = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    deviceError_ = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&sampleRate_, &format, &channels);
  bytesPerFrame_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  Mix_AllocateChannels(kFirstChannels);
  oneShotOwner_.assign(kFirstChannels, nullptr);
  isVoice_.assign(kFirstChannels, false);
  device_ = true;
  // Sounds are decoded whole into chunks, so the chunk decoders (listed when the device
  // opens) must include Ogg too.
  decodesOgg_ = decodeOgg && oggLoaded && Mix_HasChunkDecoder("OGG") == SDL_TRUE;
}

SdlAudio::~SdlAudio() {
  if (!device_) {
    return;
  }
  Mix_HaltChannel(-1);
  for (auto& [clip, chunk] : chunks_) {
    Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::channelsPlaying() const {
  return device_ ? Mix_Playing(-1) : 0;
}

std::shared_ptr<const engine::AudioClip> SdlAudio::loadClip(std::string_view path,
                                                            engine::Diagnostics& diagnostics) {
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
    double length = info.lengthSeconds;
    Mix_Chunk* chunk = nullptr;
    if (device_ && ogg && !decodesOgg_) {
      diagnostics.report(file, "SDL_mixer here decodes no Ogg Vorbis; the clip plays nothing");
    } else if (device_) {
      chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
      std::string problem = chunk == nullptr ? Mix_GetError() : "";
      if (chunk != nullptr && chunk->alen == 0) {
        // An Ogg file cut off after its headers decodes to nothing at all.
        Mix_FreeChunk(chunk);
        chunk = nullptr;
        problem = "no sound in it";
      }
      if (chunk == nullptr) {
        diagnostics.report(
            file, "cannot decode the sound: " + problem + "; it plays as a clip of length 0");
        length = 0.0;
      } else if (bytesPerFrame_ > 0 && sampleRate_ > 0) {
        // What the mixer will play is the truth about the length.
        length = static_cast<double>(chunk->alen) / bytesPerFrame_ / sampleRate_;
      }
    } else if (!info.problem.empty()) {
      diagnostics.report(file, info.problem);
    }
    clip = std::make_shared<engine::AudioClip>(std::string(path), length);
    if (chunk != nullptr) {
      chunks_.emplace(clip.get(), chunk);
    }
    break;
  }
  clips_.emplace(std::string(path), clip);
  return clip;
}

Mix_Chunk* SdlAudio::chunkOf(const engine::AudioClip& clip) const {
  auto it = chunks_.find(&clip);
  return it != chunks_.end() ? it->second : nullptr;
}

std::optional<SdlAudio::VoiceState> SdlAudio::voiceState(const engine::AudioSource& source) const {
  auto it = voices_.find(&source);
  if (it == voices_.end()) {
    return std::nullopt;
  }
  return VoiceState{Mix_Playing(it->second) != 0,
                    static_cast<float>(Mix_Volume(it->second, -1)) / MIX_MAX_VOLUME};
}

int SdlAudio::freeChannel() {
  for (size_t i = 0; i < isVoice_.size(); ++i) {
    if (!isVoice_[i] && Mix_Playing(static_cast<int>(i)) == 0) {
      oneShotOwner_[i] = nullptr;
      return static_cast<int>(i);
    }
  }
  size_t first = isVoice_.size();
  Mix_AllocateChannels(static_cast<int>(first * 2));
  isVoice_.resize(first * 2, false);
  oneShotOwner_.resize(first * 2, nullptr);
  return static_cast<int>(first);
}

int SdlAudio::voiceOf(const engine::AudioSource& source) {
  if (auto it = voices_.find(&source); it != voices_.end()) {
    return it->second;
  }
  int channel = freeChannel();
  isVoice_[static_cast<size_t>(channel)] = true;
  voices_.emplace(&source, channel);
  return channel;
}

void SdlAudio::sourcePlayed(const engine::AudioSource& source, const engine::AudioClip* clip) {
  if (!device_) {
    return;
  }
  int channel = voiceOf(source);
  Mix_HaltChannel(channel);
  if (Mix_Chunk* chunk = clip != nullptr ? chunkOf(*clip) : nullptr) {
    Mix_Volume(channel, mixerVolume(source.volume()));
    Mix_PlayChannel(channel, chunk, source.loop() ? -1 : 0);
  }
}

void SdlAudio::sourcePlayedOneShot(const engine::AudioSource& source, const engine::AudioClip& clip,
                                   float volume) {
  Mix_Chunk* chunk = device_ ? chunkOf(clip) : nullptr;
  if (chunk == nullptr) {
    return;
  }
  int channel = freeChannel();
  oneShotOwner_[static_cast<size_t>(channel)] = &source;
  Mix_Volume(channel, mixerVolume(volume));
  Mix_PlayChannel(channel, chunk, 0);
}

void SdlAudio::sourceStopped(const engine::AudioSource& source) {
  if (!device_) {
    return;
  }
  if (auto it = voices_.find(&source); it != voices_.end()) {
    Mix_HaltChannel(it->second);
  }
  for (size_t i = 0; i < oneShotOwner_.size(); ++i) {
    if (oneShotOwner_[i] == &source) {
      Mix_HaltChannel(static_cast<int>(i));
      oneShotOwner_[i] = nullptr;
    }
  }
}

void SdlAudio::sourceVolumeChanged(const engine::AudioSource& source, float volume) {
  if (!device_) {
    return;
  }
  if (auto it = voices_.find(&source); it != voices_.end()) {
    Mix_Volume(it->second, mixerVolume(volume));
  }
}

void SdlAudio::sourceRemoved(const engine::AudioSource& source) {
  sourceStopped(source);
  if (auto it = voices_.find(&source); it != voices_.end()) {
    isVoice_[static_cast<size_t>(it->second)] = false;
    voices_.erase(it);
  }
}

}  // namespace platform
