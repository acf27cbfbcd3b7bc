/*
 * Connects the engine to the desktop through SDL: the player's language, the opening of addresses
 * and the place for saved games. The language is settled once, at construction, while addresses go
 * through an opener the caller can replace. A failure is reported as text that carries SDL's own
 * error.
 */
#include "platform/sdl/sdl_services.h"

#include <cstdlib>
#include <cstring>

namespace platform {

engine::SystemLanguage languageFromLocales(const SDL_Locale* locales) {
  // SDL ends the array with an entry whose language is null, and a null array counts as empty. The
  // first non-empty language decides alone, so "fr" followed by "ja" gives English.
  for (const SDL_Locale* l = locales; l != nullptr && l->language != nullptr; ++l) {
    if (l->language[0] != '\0') {
      return std::strcmp(l->language, "ja") == 0 ? engine::SystemLanguage::Japanese
                                                 : engine::SystemLanguage::English;
    }
  }
  return engine::SystemLanguage::English;
}

SdlSystemServices::SdlSystemServices(std::optional<engine::SystemLanguage> language, Opener opener)
    : opener_(std::move(opener)) {
  if (!opener_) {
    opener_ = [](const char* address) { return SDL_OpenURL(address); };
  }
  if (language) {
    language_ = *language;
  } else {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    language_ = languageFromLocales(locales);
    SDL_free(locales);
  }
}

std::string SdlSystemServices::openCheckedURL(const std::string& address) {
  if (opener_(address.c_str()) != 0) {
    return std::string("the system could not open it: ") + SDL_GetError();
  }
  return {};
}

std::optional<std::string> preferenceStorePath(std::string& error) {
  // The base-directory rule takes an empty or relative XDG_DATA_HOME as unset (the folder
  // under HOME); SDL would put the saved game under "/Merivane/" or the working folder.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // Copied into a string because getenv's pointer may not survive the unsetenv below, and the
  // value has to be put back afterwards.
  const std::optional<std::string> ignored = dataHome != nullptr && dataHome[0] != '/'
                                                 ? std::optional<std::string>(dataHome)
                                                 : std::nullopt;
  if (ignored) {
    ::unsetenv("XDG_DATA_HOME");
  }
  char* folder = SDL_GetPrefPath("", "Merivane");
  if (ignored) {
    ::setenv("XDG_DATA_HOME", ignored->c_str(), 1);
  }
  if (folder == nullptr) {
    error = std::string("no folder for saved games: ") + SDL_GetError();
    return std::nullopt;
  }
  // SDL's folder already ends with a separator.
  std::string path = std::string(folder) + "store.json";
  SDL_free(folder);
  return path;
}

}  // namespace platform
