#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {
class FileSystem;
}

namespace platform {

/// A texture made from an image file, with the number the frame description knows it by.
struct CachedTexture {
  SDL_Texture* texture = nullptr;
  std::uint64_t id = 0;
  int width = 0;
  int height = 0;
};

/// A blending texture made from `surface`, which it frees; `width` and `height` are the
/// surface's. Null (and the sizes 0) when `surface` is null or no texture could be made.
SDL_Texture* textureFromSurface(SDL_Renderer& renderer, SDL_Surface* surface, int& width,
                                int& height);

/// PNG files of the content folder as textures, loaded once each by path (with extension) and
/// kept until the cache goes. A file that is missing, fails `engine::checkPng` (checked before
/// anything is decoded) or does not decode is remembered as none. Owns its textures; the renderer
/// must outlive it.
class TextureCache {
 public:
  TextureCache(SDL_Renderer& renderer, const engine::FileSystem& files)
      : renderer_(renderer), files_(files) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The texture of `path`, or one with a null texture when it cannot be had.
  const CachedTexture& get(std::string_view path);

 private:
  SDL_Renderer& renderer_;
  const engine::FileSystem& files_;
  std::map<std::string, CachedTexture, std::less<>> textures_;
  std::uint64_t nextId_ = 1;
};

}  // namespace platform
