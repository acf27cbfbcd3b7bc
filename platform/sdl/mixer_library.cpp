/*
 * Fills the table of SDL_mixer function pointers, either from the linked functions in a browser
 * build or by looking each one up by name in a library loaded at run time. Both constructors
 * report through `error_`: it stays empty on success, which is what `ok()` tests.
 */
#include "platform/sdl/mixer_library.h"

#include <SDL.h>
#include <SDL_loadso.h>

namespace platform {

template <typename Function>
void MixerLibrary::find(void* object, const char* name, Function& slot) {
  // The cast takes its type from the slot and checks nothing, so each name passed in must belong
  // to the member beside it.
  slot = reinterpret_cast<Function>(SDL_LoadFunction(object, name));
  // Only the first missing function is reported; later ones leave the message alone, though their
  // slots are null too.
  if (slot == nullptr && error_.empty()) {
    error_ = std::string("SDL_mixer has no ") + name;
  }
}

#if defined(__EMSCRIPTEN__)
// A browser loads no library at run time: SDL_mixer is linked in, and every member is its
// function.
MixerLibrary::MixerLibrary(const char* /*soname*/) {
  init = &::Mix_Init;
  quit = &::Mix_Quit;
  openAudio = &::Mix_OpenAudio;
  closeAudio = &::Mix_CloseAudio;
  querySpec = &::Mix_QuerySpec;
  allocateChannels = &::Mix_AllocateChannels;
  hasChunkDecoder = &::Mix_HasChunkDecoder;
  loadWavRw = &::Mix_LoadWAV_RW;
  freeChunk = &::Mix_FreeChunk;
  playChannelTimed = &::Mix_PlayChannelTimed;
  haltChannel = &::Mix_HaltChannel;
  playing = &::Mix_Playing;
  getChunk = &::Mix_GetChunk;
  volume = &::Mix_Volume;
  loadMusRw = &::Mix_LoadMUS_RW;
  freeMusic = &::Mix_FreeMusic;
  playMusic = &::Mix_PlayMusic;
  haltMusic = &::Mix_HaltMusic;
  playingMusic = &::Mix_PlayingMusic;
  volumeMusic = &::Mix_VolumeMusic;
}
#else
MixerLibrary::MixerLibrary(const char* soname) {
  void* object = SDL_LoadObject(soname);
  if (object == nullptr) {
    // SDL's message names the library and says why (not found, a missing dependency, ...).
    error_ = std::string("cannot load SDL_mixer: ") + SDL_GetError();
    // Every function member is still null here.
    return;
  }
  // A missing function does not stop the search, so some members may be set even when `ok()` is
  // false.
  find(object, "Mix_Init", init);
  find(object, "Mix_Quit", quit);
  find(object, "Mix_OpenAudio", openAudio);
  find(object, "Mix_CloseAudio", closeAudio);
  find(object, "Mix_QuerySpec", querySpec);
  find(object, "Mix_AllocateChannels", allocateChannels);
  find(object, "Mix_HasChunkDecoder", hasChunkDecoder);
  find(object, "Mix_LoadWAV_RW", loadWavRw);
  find(object, "Mix_FreeChunk", freeChunk);
  find(object, "Mix_PlayChannelTimed", playChannelTimed);
  find(object, "Mix_HaltChannel", haltChannel);
  find(object, "Mix_Playing", playing);
  find(object, "Mix_GetChunk", getChunk);
  find(object, "Mix_Volume", volume);
  find(object, "Mix_LoadMUS_RW", loadMusRw);
  find(object, "Mix_FreeMusic", freeMusic);
  find(object, "Mix_PlayMusic", playMusic);
  find(object, "Mix_HaltMusic", haltMusic);
  find(object, "Mix_PlayingMusic", playingMusic);
  find(object, "Mix_VolumeMusic", volumeMusic);
  // Puts the library's name before the message from `find`, as in "<soname>: SDL_mixer has no
  // Mix_Init".
  if (!error_.empty()) {
    error_ = std::string(soname) + ": " + error_;
  }
}
#endif

}  // namespace platform
