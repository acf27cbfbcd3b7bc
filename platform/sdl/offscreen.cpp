#include "platform/sdl/offscreen.h"

#include <SDL_image.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstring>

#include "platform/posix/replace_file.h"

namespace platform {

namespace {

// An SDL stream that appends what is written to a string: the PNG is made in memory, so that
// writing it to the device can be checked at every step.
Sint64 memorySize(SDL_RWops* stream) {
  return static_cast<Sint64>(static_cast<std::string*>(stream->hidden.unknown.data1)->size());
}

Sint64 memorySeek(SDL_RWops* stream, Sint64 offset, int whence) {
  // Only telling the position is needed, at the end, where every write goes.
  return offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END) ? memorySize(stream) : -1;
}

size_t memoryWrite(SDL_RWops* stream, const void* data, size_t size, size_t count) {
  static_cast<std::string*>(stream->hidden.unknown.data1)
      ->append(static_cast<const char*>(data), size * count);
  return count;
}

size_t memoryRead(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}

int memoryClose(SDL_RWops* stream) {
  SDL_FreeRW(stream);
  return 0;
}

}  // namespace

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
  const auto* row = static_cast<const Uint8*>(surface_->pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  Uint32 value = 0;
  std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
  SDL_GetRGBA(value, surface_->format, &color.r, &color.g, &color.b, &color.a);
  return color;
}

bool OffscreenTarget::savePng(const std::string& path, std::string& error) const {
  if (surface_ == nullptr) {
    error = error_;
    return false;
  }
  std::string png;
  SDL_RWops* stream = SDL_AllocRW();
  if (stream == nullptr) {
    error = path + ": cannot make the PNG file: " + SDL_GetError();
    return false;
  }
  stream->size = memorySize;
  stream->seek = memorySeek;
  stream->read = memoryRead;
  stream->write = memoryWrite;
  stream->close = memoryClose;
  stream->hidden.unknown.data1 = &png;
  if (IMG_SavePNG_RW(surface_, stream, /*freedst=*/1) != 0) {
    error = path + ": cannot make the PNG file: " + IMG_GetError();
    return false;
  }
  // A temporary file renamed into place: a full device or a failed write leaves no cut-off
  // picture under the name, and the failure is reported.
  error = replaceFile(path, png, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
  return error.empty();
}

}  // namespace platform
