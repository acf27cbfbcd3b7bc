#include "platform/sdl/offscreen.h"

#include <SDL_image.h>

#include <cstring>

namespace platform {

OffscreenTarget::OffscreenTarget(int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface_ == nullptr) {
    error_ = std::string("cannot make a picture: ") + SDL_GetError();
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (renderer_ == nullptr) {
    error_ = std::string("cannot make a software renderer: ") + SDL_GetError();
  }
}

OffscreenTarget::~OffscreenTarget() {
  if (renderer_ != nullptr) {
    SDL_DestroyRenderer(renderer_);
  }
  if (surface_ != nullptr) {
    SDL_FreeSurface(surface_);
  }
}

SDL_Color OffscreenTarget::pixel(int x, int y) const {
  SDL_Color color{0, 0, 0, 0};
  if (surface_ == nullptr || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) {
    return color;
  }
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  Uint32 value = 0;
  std::memcpy(&value, row + x * 4, sizeof value);
  SDL_GetRGBA(value, surface_->format, &color.r, &color.g, &color.b, &color.a);
  return color;
}

bool OffscreenTarget::savePng(const std::string& path, std::string& error) const {
  if (surface_ == nullptr) {
    error = error_;
    return false;
  }
  if (IMG_SavePNG(surface_, path.c_str()) != 0) {
    error = path + ": cannot write the PNG file: " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace platform
