#include "platform/sdl/text_cache.h"

#include "engine/resources.h"
#include "platform/sdl/line_breaking.h"
#include "platform/sdl/texture_cache.h"

#include <functional>
#include <optional>
#include <vector>

namespace platform {

namespace {

// Font sizes kept open at once.
// The size a font file is first opened at, to learn whether it is a font at all.
constexpr int kProbeSize = 16;

}  // namespace

size_t TextCache::KeyHash::operator()(const TextKey& key) const {
  size_t h = std::hash<std::string>{}(key.text);
  h ^= std::hash<int>{}(key.pixelSize * 64 + key.face) + 0x9e3779b9 + (h << 6) + (h >> 2);
  h ^= std::hash<int>{}(key.wrapWidth * 4 + key.align) + 0x9e3779b9 + (h << 6) + (h >> 2);
  return h;
}

TextCache::TextCache(SDL_Renderer& renderer, const engine::FileSystem& files, std::string fontPath)
    : renderer_(renderer), files_(files), fontPath_(std::move(fontPath)) {
  if (TTF_Init() == 0) {
    fontOk_ = font(0, kProbeSize) != nullptr;
  }
}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) {
    if (entry.texture != nullptr) {
      SDL_DestroyTexture(entry.texture);
    }
  }
  // Before the bytes they read go.
  for (auto& [face, open] : fonts_) {
    if (open.font != nullptr) {
      TTF_CloseFont(open.font);
    }
  }
  if (TTF_WasInit() > 0) {
    TTF_Quit();
  }
}

int TextCache::face(std::string_view name, std::string& problem) {
  if (name.empty()) {
    return 0;
  }
  if (auto it = faces_.find(name); it != faces_.end()) {
    return it->second;
  }
  int id = openFace(name, problem);
  faces_.emplace(std::string(name), id);
  return id;
}

int TextCache::openFace(std::string_view name, std::string& problem) {
  const std::string quoted = "font \"" + std::string(name) + "\"";
  // A font name is a single safe segment of a resource path: the rule that keeps every
  // resource inside the content folder, and no folders below Fonts/.
  if (name.find('/') != std::string_view::npos || !engine::Resources::isSafePath(name)) {
    problem = quoted + " is not a plain file name under Fonts/; the default font is used";
    return 0;
  }
  const engine::Resources resources(files_);
  for (const char* extension : {".ttf", ".otf"}) {
    std::string path = "Fonts/" + std::string(name) + extension;
    std::optional<std::string> bytes = resources.loadFile(path);
    if (!bytes) {
      continue;
    }
    faceFiles_.push_back(std::move(*bytes));
    const int id = static_cast<int>(faceFiles_.size());
    if (font(id, kProbeSize) == nullptr) {
      problem = quoted + ": " + path + " does not open as a font (" + TTF_GetError() +
                "); the default font is used";
      // Nothing refers to the bytes: the failed open left no font behind.
      fonts_.erase(id);
      faceFiles_.pop_back();
      return 0;
    }
    return id;
  }
  problem = quoted + ": neither Fonts/" + std::string(name) + ".ttf nor Fonts/" +
            std::string(name) + ".otf exists; the default font is used";
  return 0;
}

TTF_Font* TextCache::open(int face, int pixelSize) const {
  if (face == 0) {
    return TTF_OpenFont(fontPath_.c_str(), pixelSize);
  }
  const std::string& bytes = faceFiles_[static_cast<size_t>(face - 1)];
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The font closes the stream (not the bytes) when it is closed, or at once on failure.
  return stream != nullptr ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
}

TTF_Font* TextCache::font(int face, int pixelSize) {
  auto it = fonts_.find(face);
  if (it == fonts_.end()) {
    TTF_Font* f = open(face, pixelSize);
    fonts_.emplace(face, OpenFont{f, pixelSize});
    return f;
  }
  OpenFont& open = it->second;
  if (open.font != nullptr && open.pixelSize != pixelSize) {
    if (TTF_SetFontSize(open.font, pixelSize) != 0) {
      return nullptr;
    }
    open.pixelSize = pixelSize;
  }
  return open.font;
}

const TextTexture& TextCache::get(const TextKey& key, std::uint64_t frame) {
  if (key.text.empty() || key.pixelSize <= 0 || (key.face == 0 && !fontOk_) || key.face < 0 ||
      static_cast<size_t>(key.face) > faceFiles_.size()) {
    return none_;
  }
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame;
    return it->second;
  }
  TextTexture entry;
  entry.lastUsed = frame;
  if (TTF_Font* f = font(key.face, key.pixelSize)) {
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
    entry.texture = textureFromSurface(renderer_, surface, entry.width, entry.height);
  }
  entry.id = nextId_++;
  bytes_ += bytesOf(entry);
  const TextTexture& added = entries_.emplace(key, entry).first->second;
  // Erasing other entries leaves the reference to this one valid.
  keepWithinBudget(frame);
  return added;
}

size_t TextCache::bytesOf(const TextTexture& entry) {
  return size_t{4} * static_cast<size_t>(entry.width) * static_cast<size_t>(entry.height);
}

void TextCache::keepWithinBudget(std::uint64_t frame) {
  size_t current = 0;
  for (const auto& [key, entry] : entries_) {
    if (entry.lastUsed == frame) {
      current += bytesOf(entry);
    }
  }
  while (bytes_ - current > kKeptBytes) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->second.lastUsed != frame &&
          (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed)) {
        oldest = it;
      }
    }
    if (oldest == entries_.end()) {
      return;
    }
    destroy(oldest->second);
    entries_.erase(oldest);
  }
}

void TextCache::destroy(TextTexture& entry) {
  if (entry.texture != nullptr) {
    SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
  }
  bytes_ -= bytesOf(entry);
}

void TextCache::dropUnusedSince(std::uint64_t frame, std::uint64_t frames, std::uint64_t shown) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.lastUsed + frames < frame && it->second.lastUsed != shown) {
      destroy(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
