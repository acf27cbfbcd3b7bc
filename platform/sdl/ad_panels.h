#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "platform/ads/ad_viewer.h"
#include "platform/ads/ad_words.h"

namespace platform {

/// The font the panels write with, opened (with SDL_ttf) for the life of this object, and the
/// few words it has rasterised lately: a panel redrawn every frame (a rewarded countdown)
/// rasterises a word only when it changes. Without the font the panels draw no words.
class AdFont {
 public:
  AdFont(const std::string& path, int pixelSize);
  ~AdFont();
  AdFont(const AdFont&) = delete;
  AdFont& operator=(const AdFont&) = delete;
  TTF_Font* get() const { return font_; }

  /// The texture of `text` in `color` for `renderer` (null without a font), kept while it is
  /// among the last few asked for.
  SDL_Texture* word(SDL_Renderer& renderer, const char* text, SDL_Color color, int& width,
                    int& height);

 private:
  struct Word {
    std::string text;
    SDL_Color color{};
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    unsigned lastUsed = 0;
  };
  static constexpr int kWords = 4;
  bool ttf_ = false;
  TTF_Font* font_ = nullptr;
  Word words_[kWords];
  unsigned uses_ = 0;
};

/// What the panels look like in one frame: two frames of equal looks draw the same pixels, so
/// the window draws again only when the look changes (an interstitial stands still; a
/// rewarded advertisement changes when its seconds or its bar's width in pixels do).
struct AdPanelsLook {
  bool banner = false;
  bool fullScreen = false;
  bool rewarded = false;
  int secondsShown = 0;
  int barWidth = 0;
  friend bool operator==(const AdPanelsLook&, const AdPanelsLook&) = default;
};
AdPanelsLook adPanelsLook(const AdViewer& viewer, engine::Vec2 screen);

/// Draws what `viewer` shows over the game: the banner strip, or the full-screen panel with
/// its close button and, for a rewarded advertisement, the seconds left to the reward.
/// `screen` is the drawable size in pixels; `words` the panels' words in the game's language.
void drawAdPanels(SDL_Renderer& renderer, const AdViewer& viewer, engine::Vec2 screen, AdFont& font,
                  const AdWords& words);

}  // namespace platform
