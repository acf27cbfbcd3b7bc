#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine {
class FileSystem;
}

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
  /// The font face, from `TextCache::face`: 0 is the default font.
  int face = 0;
  int pixelSize = 0;
  /// Width in pixels at which lines wrap; 0 never wraps.
  int wrapWidth = 0;
  /// 0 left, 1 centre, 2 right.
  int align = 0;
  friend bool operator==(const TextKey& a, const TextKey& b) = default;
};

/// Texts rasterised through SDL_ttf, kept while they are drawn: a text drawn in the same font,
/// size, width and alignment as before is not rasterised again (its colour is applied when
/// drawing). Entries unused for a while are dropped, and the rasters not drawn in the frame
/// being described are kept within a budget of bytes, those drawn longest ago let go first: a
/// message typed out a character at a time is a new text every few frames, and each of its
/// beginnings would otherwise be kept until it had gone unused for a while.
///
/// The default font is a file on disk (the renderer's setting); other fonts are font
/// resources of the content folder, named by file name without extension:
/// `Fonts/<name>.ttf`, else `Fonts/<name>.otf`, read once and kept in memory while the cache
/// lives. Owns its textures and fonts; the renderer and the file system must outlive it.
class TextCache {
 public:
  /// The bytes of rasters kept beside those of the frame being described.
  static constexpr size_t kKeptBytes = size_t{1} << 20;

  /// Opens the default font at `fontPath` (none when it cannot be opened: texts in the
  /// default font are then empty).
  TextCache(SDL_Renderer& renderer, const engine::FileSystem& files, std::string fontPath);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// Whether the default font could be opened.
  bool hasFont() const { return fontOk_; }

  /// The face of the font resource `name`, looked up once per name: 0 (the default font) for
  /// an empty name, for a name that is not one safe file name, for one that names no file and
  /// for a file that does not open as a font. The first lookup of a name that falls back sets
  /// `problem` to why; every other lookup leaves it alone.
  int face(std::string_view name, std::string& problem);

  /// The texture of `key`, rasterising it when it is not cached; null texture for an empty
  /// text or without its font. `frame` marks the entry as used in that frame.
  const TextTexture& get(const TextKey& key, std::uint64_t frame);
  /// Drops entries not used in the last `frames` frames before `frame`, except those used in
  /// frame `shown` (the texts still on screen).
  void dropUnusedSince(std::uint64_t frame, std::uint64_t frames, std::uint64_t shown);
  /// How many texts were rasterised so far.
  std::uint64_t rasterised() const { return rasterised_; }
  /// The bytes of the rasters held now (four a pixel).
  size_t bytesHeld() const { return bytes_; }

 private:
  struct KeyHash {
    size_t operator()(const TextKey& key) const;
  };
  TTF_Font* font(int face, int pixelSize);
  TTF_Font* open(int face, int pixelSize) const;
  int openFace(std::string_view name, std::string& problem);
  /// Lets go of the rasters drawn longest ago, not those of `frame`, until the others are
  /// within the budget.
  void keepWithinBudget(std::uint64_t frame);
  void destroy(TextTexture& entry);
  /// The bytes of an entry's raster (four a pixel).
  static size_t bytesOf(const TextTexture& entry);

  SDL_Renderer& renderer_;
  const engine::FileSystem& files_;
  std::string fontPath_;
  bool fontOk_ = false;
  /// The bytes of each font resource opened, by face - 1. A deque: fonts opened from memory
  /// read the bytes in place, so they must never move.
  std::deque<std::string> faceFiles_;
  std::map<std::string, int, std::less<>> faces_;
  /// One open font per face, set to the pixel size last asked for: a face's tables are loaded
  /// once however many sizes the screens use.
  struct OpenFont {
    TTF_Font* font = nullptr;
    int pixelSize = 0;
  };
  std::map<int, OpenFont> fonts_;
  std::unordered_map<TextKey, TextTexture, KeyHash> entries_;
  TextTexture none_;
  std::uint64_t nextId_ = 1;
  std::uint64_t rasterised_ = 0;
  size_t bytes_ = 0;
};

}  // namespace platform
