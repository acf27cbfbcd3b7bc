#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Diagnostics;
class Resources;

/// The largest side of a picture the game takes, in pixels, and the most pixels in all: far
/// above any atlas or texture of the game, low enough that decoding one cannot exhaust memory.
constexpr std::uint32_t kMaxImageSide = 8192;
constexpr std::uint64_t kMaxImagePixels = std::uint64_t{kMaxImageSide} * kMaxImageSide / 2;

/// What the header and chunk layout of a PNG file say, read without decoding it.
struct PngInfo {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  /// Empty when the file is a whole PNG of an accepted size; otherwise what is wrong.
  std::string problem;
};

/// Checks the bytes of a PNG file: the signature, an IHDR chunk first with a size of 1 to
/// `kMaxImageSide` pixels a side and at most `kMaxImagePixels` pixels, then every chunk whole
/// within the file up to IEND, with image data before it. Nothing is decoded or allocated for
/// the pixels, so a file that claims 2e9 × 2e9 pixels costs nothing to refuse.
PngInfo checkPng(std::string_view bytes);

/// Reads the picture `path` (with its extension) of `resources` and checks it with
/// `checkPng`. A picture that cannot be read (missing, a folder in its place) or is not a
/// whole PNG of an accepted size gives none and is reported at `path`, saying why and naming
/// `namedBy` (the file that asks for it), unless something is reported at `path` already (an
/// earlier atlas or material asking for it, or the file access refusing the file).
std::optional<PngInfo> loadCheckedPng(const Resources& resources, Diagnostics& diagnostics,
                                      std::string_view path, std::string_view namedBy);

}  // namespace engine
