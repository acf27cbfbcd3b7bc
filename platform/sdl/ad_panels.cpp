/*
 * Draws the ad viewer's panels with SDL: a full-screen panel with a title and a close cross, or a
 * banner strip. adPanelsLook turns the viewer's state into flags and numbers without needing a
 * renderer, and drawAdPanels paints from them. Words go through AdFont, which keeps rendered
 * textures in slots and reuses them between frames. Those textures belong to a renderer, so the
 * font must be destroyed before it.
 */
#include "platform/sdl/ad_panels.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/sdl/texture_cache.h"

namespace platform {

namespace {

// Screen rectangles have their origin at the lower-left; SDL's at the upper-left.
SDL_Rect toSdl(const engine::Rect& r, float screenHeight) {
  // SDL wants the top edge, so the height is subtracted as well: on a screen 720 high, a strip at
  // y 0 with height 50 starts at 670.
  return {static_cast<int>(std::lround(r.min.x)),
          static_cast<int>(std::lround(screenHeight - r.min.y - r.size.y)),
          static_cast<int>(std::lround(r.size.x)), static_cast<int>(std::lround(r.size.y))};
}

void drawText(SDL_Renderer& renderer, AdFont& font, const char* text, SDL_Color color, int centreX,
              int centreY) {
  int w = 0;
  int h = 0;
  // The texture stays the font's and is not destroyed here. With no texture, nothing is drawn.
  if (SDL_Texture* texture = font.word(renderer, text, color, w, h)) {
    SDL_Rect at{centreX - w / 2, centreY - h / 2, w, h};
    SDL_RenderCopy(&renderer, texture, nullptr, &at);
  }
}

// The countdown's track under the rewarded panel's words.
SDL_Rect countdownTrack(int width, int height) {
  // A 1280 by 720 screen gives x 213, y 420, width 853 and height 9; the minimum of 8 takes over
  // below a height of 640.
  return {width / 6, height / 2 + height / 12, width * 2 / 3, std::max(8, height / 80)};
}

}  // namespace

AdPanelsLook adPanelsLook(const AdViewer& viewer, engine::Vec2 screen) {
  AdPanelsLook look;
  look.fullScreen = viewer.fullScreen();
  // A full-screen ad hides the banner, so the two are never both set.
  look.banner = !look.fullScreen && viewer.banner();
  look.rewarded = look.fullScreen && viewer.rewarded();
  if (look.rewarded) {
    // Rounding up shows 5 for 4.2 seconds left, and 0 only when the time has run out.
    look.secondsShown = static_cast<int>(std::ceil(viewer.secondsLeft()));
    // A bar that empties as the reward comes nearer.
    const SDL_Rect track = countdownTrack(static_cast<int>(screen.x), static_cast<int>(screen.y));
    // The fraction of time left scales the same track that drawAdPanels fills: with half the time
    // left, a track of 853 gives a bar of 426.
    look.barWidth = static_cast<int>(track.w * (viewer.secondsLeft() / AdViewer::kRewardSeconds));
  }
  return look;
}

// The result of TTF_Init is kept so that the destructor calls TTF_Quit only after a successful
// start. A font that fails to load leaves font_ null, and word then gives no texture.
AdFont::AdFont(const std::string& path, int pixelSize) : ttf_(TTF_Init() == 0) {
  if (ttf_) {
    font_ = TTF_OpenFont(path.c_str(), pixelSize);
  }
}

AdFont::~AdFont() {
  for (Word& word : words_) {
    if (word.texture != nullptr) {
      SDL_DestroyTexture(word.texture);
    }
  }
  // The font has to be closed before TTF_Quit shuts the library down.
  if (font_ != nullptr) {
    TTF_CloseFont(font_);
  }
  if (ttf_) {
    TTF_Quit();
  }
}

// Looks for a slot with the same text, colour and renderer, and otherwise renders into the least
// recently used one. The texture returned may be destroyed by a later call that needs its slot, so
// draw it before asking for another word. The sizes are left untouched when the font is missing or
// the text is empty.
SDL_Texture* AdFont::word(SDL_Renderer& renderer, const char* text, SDL_Color color, int& width,
                          int& height) {
  if (font_ == nullptr || text[0] == '\0') {
    return nullptr;
  }
  ++uses_;
  Word* oldest = &words_[0];
  for (Word& word : words_) {
    if (word.texture != nullptr && word.renderer == &renderer && word.text == text &&
        word.color.r == color.r && word.color.g == color.g && word.color.b == color.b &&
        word.color.a == color.a) {
      word.lastUsed = uses_;
      width = word.width;
      height = word.height;
      return word.texture;
    }
    // One pass both searches and picks the slot to give up: with stamps 7, 3 and 9 and no match,
    // the second is replaced.
    if (word.lastUsed < oldest->lastUsed) {
      oldest = &word;
    }
  }
  if (oldest->texture != nullptr) {
    SDL_DestroyTexture(oldest->texture);
    oldest->texture = nullptr;
  }
  // If rendering gives no texture, the slot holds null and cannot match, so the next call tries
  // again.
  oldest->texture = textureFromSurface(renderer, TTF_RenderUTF8_Blended(font_, text, color),
                                       oldest->width, oldest->height);
  oldest->text = text;
  oldest->color = color;
  oldest->renderer = &renderer;
  oldest->lastUsed = uses_;
  width = oldest->width;
  height = oldest->height;
  return oldest->texture;
}

void drawAdPanels(SDL_Renderer& renderer, const AdViewer& viewer, engine::Vec2 screen, AdFont& font,
                  const AdWords& words) {
  const AdViewer::Layout places = AdViewer::layout(screen);
  const AdPanelsLook look = adPanelsLook(viewer, screen);
  // The blend mode and the draw colours set below are not restored for later drawing.
  SDL_SetRenderDrawBlendMode(&renderer, SDL_BLENDMODE_BLEND);
  if (look.fullScreen) {
    SDL_Rect all{0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y)};
    SDL_SetRenderDrawColor(&renderer, 24, 28, 40, 255);
    SDL_RenderFillRect(&renderer, &all);
    const int cx = all.w / 2;
    const int cy = all.h / 2;
    const SDL_Color white{255, 255, 255, 255};
    drawText(renderer, font, look.rewarded ? words.rewardedTitle : words.interstitialTitle, white,
             cx, cy - all.h / 10);
    if (look.rewarded) {
      // Written into a buffer of its own: the panel is drawn every frame while it counts.
      char countdown[64];
      formatCountdown(words, look.secondsShown, countdown, sizeof countdown);
      drawText(renderer, font, countdown, white, cx, cy);
      const SDL_Rect track = countdownTrack(all.w, all.h);
      SDL_SetRenderDrawColor(&renderer, 70, 80, 110, 255);
      SDL_RenderFillRect(&renderer, &track);
      // The bar keeps the track's left edge, so it shrinks towards the left.
      SDL_Rect bar = track;
      bar.w = look.barWidth;
      SDL_SetRenderDrawColor(&renderer, 240, 200, 90, 255);
      SDL_RenderFillRect(&renderer, &bar);
    }
    // The close box is drawn during the countdown too, at the place AdViewer::layout gives.
    SDL_Rect close = toSdl(places.close, screen.y);
    SDL_SetRenderDrawColor(&renderer, 230, 230, 235, 255);
    SDL_RenderFillRect(&renderer, &close);
    SDL_SetRenderDrawColor(&renderer, 30, 30, 40, 255);
    const int inset = close.w / 4;
    // Five lines, each shifted sideways by a pixel, make each stroke of the cross thick. A box 48
    // wide has an inset of 12, so the strokes run between 12 and 36 across it.
    for (int t = -2; t <= 2; ++t) {
      SDL_RenderDrawLine(&renderer, close.x + inset + t, close.y + inset,
                         close.x + close.w - inset + t, close.y + close.h - inset);
      SDL_RenderDrawLine(&renderer, close.x + close.w - inset + t, close.y + inset,
                         close.x + inset + t, close.y + close.h - inset);
    }
    return;
  }
  if (look.banner) {
    SDL_Rect strip = toSdl(places.banner, screen.y);
    SDL_SetRenderDrawColor(&renderer, 250, 250, 245, 255);
    SDL_RenderFillRect(&renderer, &strip);
    SDL_SetRenderDrawColor(&renderer, 180, 180, 175, 255);
    // After the flip in toSdl, strip.y is the upper edge, where this line borders the rest of the
    // screen.
    SDL_RenderDrawLine(&renderer, strip.x, strip.y, strip.x + strip.w, strip.y);
    drawText(renderer, font, words.banner, SDL_Color{90, 90, 90, 255}, strip.x + strip.w / 2,
             strip.y + strip.h / 2);
  }
}

}  // namespace platform
