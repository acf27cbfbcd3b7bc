#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

/// A rasterised text: white glyphs on transparent, tinted when drawn.
struct TextTexture {
  SDL_Texture* texture = nullptr;
  /// The number the frame description knows this texture by; never reused.
  std::uint64_t id = 0;
  int width = 0;
  int height = 0;
  std::uint64_t lastUsed = 0;
};

/// How a text is laid out when rasterised.
struct TextKey {
  std::string text;
  int pixelSize = 0;
  /// Width in pixels at which lines wrap; 0 never wraps.
  int wrapWidth = 0;
  /// 0 left, 1 centre, 2 right.
  int align = 0;
  friend bool operator==(const TextKey& a, const TextKey& b) = default;
};

/// Texts rasterised with one font through SDL_ttf, kept while they are drawn: a text drawn in
/// the same size, width and alignment as before is not rasterised again (its colour is applied
/// when drawing). Entries unused for a while are dropped. Owns its textures and fonts; the
/// renderer must outlive it.
class TextCache {
 public:
  /// Opens the font at `fontPath` (none when it cannot be opened: every text is then empty).
  TextCache(SDL_Renderer& renderer, std::string fontPath);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  bool hasFont() const { return fontOk_; }
  /// The texture of `key`, rasterising it when it is not cached; null texture for an empty
  /// text or without a font. `frame` marks the entry as used in that frame.
  const TextTexture& get(const TextKey& key, std::uint64_t frame);
  /// Drops entries not used in the last `frames` frames.
  void dropUnusedSince(std::uint64_t frame, std::uint64_t frames);
  /// How many texts were rasterised so far.
  std::uint64_t rasterised() const { return rasterised_; }

 private:
  struct KeyHash {
    size_t operator()(const TextKey& key) const;
  };
  TTF_Font* font(int pixelSize);

  SDL_Renderer& renderer_;
  std::string fontPath_;
  bool fontOk_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<TextKey, TextTexture, KeyHash> entries_;
  TextTexture none_;
  std::uint64_t nextId_ = 1;
  std::uint64_t rasterised_ = 0;
};

}  // namespace platform
