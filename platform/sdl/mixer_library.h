#pragma once

#include <SDL_mixer.h>

#include <string>

namespace platform {

/// SDL_mixer, loaded at run time by its soname through SDL's own loader (`SDL_LoadObject`)
/// instead of linked, the way SDL loads its optional back ends. The game's executable does not
/// list it, so the libraries it brings in (FluidSynth and its GLib chain, ModPlug, opusfile,
/// JACK, ...) load only when the sound device is opened, after the first frame is on screen.
///
/// Each member is the library's function of the same name (`playChannelTimed` is
/// `Mix_PlayChannelTimed`), typed from SDL_mixer's header. Call them only when `ok()`: then
/// every one was found. `Mix_GetError` is SDL's `SDL_GetError` and needs no loading.
///
/// NOTE: the library is never unloaded: what it links (GLib, OpenMP, PulseAudio's and JACK's
/// clients) is not made to be unloaded and loaded again within one process. Loading it again
/// (another `SdlAudio`) takes the same library, as the system's loader counts the loads.
class MixerLibrary {
 public:
  /// Loads the library named `soname` (a soname such as `SdlAudio::kMixerSoname`, resolved by
  /// the system's loader in its usual folders; never a path from outside input) and finds
  /// every function; `error()` says why when it cannot.
  explicit MixerLibrary(const char* soname);

  MixerLibrary(const MixerLibrary&) = delete;
  MixerLibrary& operator=(const MixerLibrary&) = delete;

  /// Whether the library loaded and has every function.
  bool ok() const { return error_.empty(); }
  /// Why the library cannot be used, naming it (empty when `ok()`).
  const std::string& error() const { return error_; }

  decltype(&::Mix_Init) init = nullptr;
  decltype(&::Mix_Quit) quit = nullptr;
  decltype(&::Mix_OpenAudio) openAudio = nullptr;
  decltype(&::Mix_CloseAudio) closeAudio = nullptr;
  decltype(&::Mix_QuerySpec) querySpec = nullptr;
  decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&::Mix_HasChunkDecoder) hasChunkDecoder = nullptr;
  decltype(&::Mix_LoadWAV_RW) loadWavRw = nullptr;
  decltype(&::Mix_FreeChunk) freeChunk = nullptr;
  decltype(&::Mix_PlayChannelTimed) playChannelTimed = nullptr;
  decltype(&::Mix_HaltChannel) haltChannel = nullptr;
  decltype(&::Mix_Playing) playing = nullptr;
  decltype(&::Mix_GetChunk) getChunk = nullptr;
  decltype(&::Mix_Volume) volume = nullptr;
  decltype(&::Mix_LoadMUS_RW) loadMusRw = nullptr;
  decltype(&::Mix_FreeMusic) freeMusic = nullptr;
  decltype(&::Mix_PlayMusic) playMusic = nullptr;
  decltype(&::Mix_HaltMusic) haltMusic = nullptr;
  decltype(&::Mix_PlayingMusic) playingMusic = nullptr;
  decltype(&::Mix_VolumeMusic) volumeMusic = nullptr;

 private:
  template <typename Function>
  void find(void* object, const char* name, Function& slot);

  std::string error_;
};

}  // namespace platform
