#include "platform/sdl/sdl_services.h"

#include <algorithm>
#include <cstring>

namespace platform {

engine::SystemLanguage languageFromLocales(const SDL_Locale* locales) {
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

void SdlSystemServices::openURL(std::string_view address) {
  lastOpenError_.clear();
  if (address.empty()) {
    return;
  }
  if (std::any_of(address.begin(), address.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
    lastOpenError_ = "the address has a control character";
    return;
  }
  std::string text(address);
  if (opener_(text.c_str()) != 0) {
    lastOpenError_ = std::string("cannot open ") + text + ": " + SDL_GetError();
  }
}

std::optional<std::string> preferenceStorePath(std::string& error) {
  char* folder = SDL_GetPrefPath("", "Merivane");
  if (folder == nullptr) {
    error = std::string("no folder for saved games: ") + SDL_GetError();
    return std::nullopt;
  }
  std::string path = std::string(folder) + "store.json";
  SDL_free(folder);
  return path;
}

}  // namespace platform
