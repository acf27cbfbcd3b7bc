#include "platform/sdl/text_cache.h"

#include "platform/sdl/line_breaking.h"

#include <functional>
#include <vector>

namespace platform {

namespace {

// Font sizes kept open at once.
constexpr size_t kMaxFonts = 16;

}  // namespace

size_t TextCache::KeyHash::operator()(const TextKey& key) const {
  size_t h = std::hash<std::string>{}(key.text);
  h ^= std::hash<int>{}(key.pixelSize) + 0x9e3779b9 + (h << 6) + (h >> 2);
  h ^= std::hash<int>{}(key.wrapWidth * 4 + key.align) + 0x9e3779b9 + (h << 6) + (h >> 2);
  return h;
}

TextCache::TextCache(SDL_Renderer& renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)) {
  if (TTF_Init() == 0) {
    fontOk_ = font(16) != nullptr;
  }
}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) {
    if (entry.texture != nullptr) {
      SDL_DestroyTexture(entry.texture);
    }
  }
  for (auto& [size, f] : fonts_) {
    if (f != nullptr) {
      TTF_CloseFont(f);
    }
  }
  if (TTF_WasInit() > 0) {
    TTF_Quit();
  }
}

TTF_Font* TextCache::font(int pixelSize) {
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) {
    return it->second;
  }
  // Rasterised texts do not need their font, so when a window being resized has asked for
  // many sizes the old ones can all go.
  if (fonts_.size() >= kMaxFonts) {
    for (auto& [size, open] : fonts_) {
      if (open != nullptr) {
        TTF_CloseFont(open);
      }
    }
    fonts_.clear();
  }
  TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), pixelSize);
  fonts_.emplace(pixelSize, f);
  return f;
}

const TextTexture& TextCache::get(const TextKey& key, std::uint64_t frame) {
  if (key.text.empty() || key.pixelSize <= 0 || !fontOk_) {
    return none_;
  }
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame;
    return it->second;
  }
  TextTexture entry;
  entry.lastUsed = frame;
  if (TTF_Font* f = font(key.pixelSize)) {
    static constexpr int kAligns[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                      TTF_WRAPPED_ALIGN_RIGHT};
    TTF_SetFontWrappedAlign(f, kAligns[key.align < 0 || key.align > 2 ? 0 : key.align]);
    // The lines are broken here rather than by SDL_ttf, which knows only spaces: Japanese
    // lines break between characters, and never before a full stop or a small kana.
    std::string lines = breakLines(
        key.text,
        [f](std::string_view run) {
          std::string text(run);
          int w = 0;
          int h = 0;
          return TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0 ? w : 0;
        },
        key.wrapWidth);
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(f, lines.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    ++rasterised_;
    if (surface != nullptr) {
      entry.texture = SDL_CreateTextureFromSurface(&renderer_, surface);
      entry.width = surface->w;
      entry.height = surface->h;
      SDL_FreeSurface(surface);
      if (entry.texture != nullptr) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
      }
    }
  }
  entry.id = nextId_++;
  return entries_.emplace(key, entry).first->second;
}

void TextCache::dropUnusedSince(std::uint64_t frame, std::uint64_t frames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastUsed + frames < frame) {
      if (it->second.texture != nullptr) {
        SDL_DestroyTexture(it->second.texture);
      }
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
