#include "platform/sdl/texture_cache.h"

#include <SDL_image.h>

#include "engine/file_system.h"
#include "engine/image_check.h"

namespace platform {

SDL_Texture* textureFromSurface(SDL_Renderer& renderer, SDL_Surface* surface, int& width,
                                int& height) {
  width = 0;
  height = 0;
  if (surface == nullptr) {
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(&renderer, surface);
  if (texture != nullptr) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    width = surface->w;
    height = surface->h;
  }
  SDL_FreeSurface(surface);
  return texture;
}

TextureCache::~TextureCache() {
  for (auto& [path, entry] : textures_) {
    if (entry.texture != nullptr) {
      SDL_DestroyTexture(entry.texture);
    }
  }
}

const CachedTexture& TextureCache::get(std::string_view path) {
  if (auto it = textures_.find(path); it != textures_.end()) {
    return it->second;
  }
  CachedTexture entry;
  std::optional<std::string> bytes = files_.readFile(path);
  // Checked before decoding: a header that claims an enormous picture must not make the
  // decoder allocate for it. The engine has reported the picture when its atlas or material
  // loaded.
  if (bytes && engine::checkPng(*bytes).problem.empty()) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    entry.texture =
        textureFromSurface(renderer_, IMG_Load_RW(stream, 1), entry.width, entry.height);
    if (entry.texture != nullptr) {
      // Pictures are mostly drawn smaller than their pixels: filtered, their outlines stay
      // smooth where the renderer supports it.
      SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
      entry.id = nextId_++;
    }
  }
  return textures_.emplace(std::string(path), entry).first->second;
}

}  // namespace platform
