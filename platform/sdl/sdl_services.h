#pragma once

#include <SDL.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/system_services.h"

namespace platform {

/// The language of the first of the system's preferred locales that has one: Japanese for
/// "ja" in any region, English for anything else and when there is none.
engine::SystemLanguage languageFromLocales(const SDL_Locale* locales);

/// The desktop's system services: the language from the system's preferred locales (or as
/// told), the frame rate and vsync the loop reads back, and addresses handed to the system's
/// handler through SDL_OpenURL, which starts no shell.
class SdlSystemServices final : public engine::SystemServices {
 public:
  /// Opens an address; returns 0 on success (SDL_OpenURL's contract).
  using Opener = std::function<int(const char* address)>;

  /// `language`: as told (a command line flag); none asks the system.
  explicit SdlSystemServices(std::optional<engine::SystemLanguage> language = std::nullopt,
                             Opener opener = nullptr);

  engine::SystemLanguage systemLanguage() const override { return language_; }
  void setTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }
  int targetFrameRate() const override { return targetFrameRate_; }
  void setVSyncCount(int count) override { vSyncCount_ = count; }
  int vSyncCount() const override { return vSyncCount_; }

  /// The window's loop ends after the frame in which the game asked for it.
  void requestQuit() override { quitRequested_ = true; }
  bool quitRequested() const override { return quitRequested_; }

 protected:
  /// Hands `address` to the system's handler through the opener.
  std::string openCheckedURL(const std::string& address) override;

 private:
  engine::SystemLanguage language_;
  Opener opener_;
  int targetFrameRate_ = -1;
  int vSyncCount_ = 1;
  bool quitRequested_ = false;
};

/// The file the saved game is kept in: "store.json" in SDL's per-user folder for the game
/// (made when missing): "$XDG_DATA_HOME/Merivane/", or "$HOME/.local/share/Merivane/" when
/// XDG_DATA_HOME is unset, empty or not an absolute path. None, with `error` set, when there
/// is no such folder.
std::optional<std::string> preferenceStorePath(std::string& error);

}  // namespace platform
