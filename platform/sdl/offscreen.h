#pragma once

#include <SDL.h>

#include <string>

namespace platform {

/// A picture in memory drawn by SDL's software renderer: no display is needed. Owns its
/// surface and renderer.
class OffscreenTarget {
 public:
  /// A `width` × `height` RGBA picture; `ok()` says whether it could be made.
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  /// What went wrong when it could not be made.
  const std::string& error() const { return error_; }
  SDL_Renderer& renderer() { return *renderer_; }
  int width() const { return surface_ != nullptr ? surface_->w : 0; }
  int height() const { return surface_ != nullptr ? surface_->h : 0; }

  /// The colour at (`x`, `y`), in pixels from the top-left corner (as the PNG file has it).
  SDL_Color pixel(int x, int y) const;
  /// Writes the picture as a PNG file (mode 0644) through a temporary file beside it, checked
  /// at every write and renamed into place. On failure returns false and says why in `error`;
  /// whatever was at `path` before stays as it was.
  bool savePng(const std::string& path, std::string& error) const;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string error_;
};

}  // namespace platform
