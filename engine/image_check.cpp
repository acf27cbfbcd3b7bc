/*
 * Judges from the signature and chunk framing alone whether a byte string is a whole PNG of an
 * accepted size, and turns a refusal into at most one diagnostic per path. `checkPng` steps from
 * chunk to chunk and stops at the first problem or at IEND. An empty `problem` is its sole sign of
 * success, and `loadCheckedPng` decides by that.
 */
#include "engine/image_check.h"

#include "engine/diagnostics.h"
#include "engine/resources.h"

namespace engine {

namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
constexpr std::uint64_t kChunkOverhead = 12;  // length, type and checksum
constexpr std::uint32_t kHeaderBytes = 13;

// Big-endian, so 00 00 01 00 reads as 256. The cast to unsigned char keeps bytes of 0x80 and up
// from sign-extending into the higher ones. The caller makes sure that four bytes exist from `at`.
std::uint32_t be32(std::string_view bytes, std::uint64_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

}  // namespace

PngInfo checkPng(std::string_view bytes) {
  PngInfo info;
  if (bytes.size() < kSignature.size() || bytes.substr(0, kSignature.size()) != kSignature) {
    info.problem = "not a PNG image";
    return info;
  }
  const std::uint64_t size = bytes.size();
  std::uint64_t at = kSignature.size();
  bool first = true;
  bool data = false;
  for (;;) {
    // `at` never passes `size`, so the subtraction cannot wrap; a file of the signature alone
    // leaves 0 bytes and ends here.
    if (size - at < kChunkOverhead) {
      info.problem = "cut off at byte " + std::to_string(size) + " (no IEND chunk)";
      return info;
    }
    const std::uint64_t length = be32(bytes, at);
    const std::string_view type = bytes.substr(at + 4, 4);
    // Compared with what is left, so a huge claimed length cannot carry `at` past the end. At byte
    // 8 of a 40-byte file, 40 - 8 - 12 allows a length of up to 20.
    if (length > size - at - kChunkOverhead) {
      info.problem = "cut off in the " + std::string(type) + " chunk at byte " + std::to_string(at);
      return info;
    }
    if (first) {
      if (type != "IHDR" || length != kHeaderBytes) {
        info.problem = "no IHDR chunk first";
        return info;
      }
      // The payload starts 8 bytes into the chunk, after length and type. The two length checks
      // above guarantee that these bytes are there.
      info.width = be32(bytes, at + 8);
      info.height = be32(bytes, at + 12);
      const std::uint64_t pixels = std::uint64_t{info.width} * info.height;
      if (info.width == 0 || info.height == 0) {
        info.problem = "claims a size of " + std::to_string(info.width) + " x " +
                       std::to_string(info.height) + " pixels";
        return info;
      }
      // The side limit alone is not enough: 8192 x 8192 passes it but has twice the pixels
      // allowed, while 8192 x 4096 is just accepted.
      if (info.width > kMaxImageSide || info.height > kMaxImageSide || pixels > kMaxImagePixels) {
        info.problem = "claims " + std::to_string(info.width) + " x " +
                       std::to_string(info.height) + " pixels, more than the " +
                       std::to_string(kMaxImageSide) + " a side and " +
                       std::to_string(kMaxImagePixels) + " in all the game takes";
        return info;
      }
      first = false;
    } else if (type == "IDAT") {
      data = true;
    } else if (type == "IEND") {
      if (!data) {
        info.problem = "no image data (IDAT) before IEND";
      }
      return info;
    }
    // An IHDR at byte 8 puts the next chunk at 8 + 12 + 13 = 33.
    at += kChunkOverhead + length;
  }
}

std::optional<PngInfo> loadCheckedPng(const Resources& resources, Diagnostics& diagnostics,
                                      std::string_view path, std::string_view namedBy) {
  std::optional<std::string> bytes = resources.loadFile(path);
  std::string problem;
  PngInfo info;
  if (!bytes) {
    problem = resources.whyUnreadable(path);
  } else {
    info = checkPng(*bytes);
    problem = info.problem;
  }
  if (problem.empty()) {
    return info;
  }
  // Said once per picture, however many files ask for it; the file access may have named it
  // already (a folder, a FIFO, a file too large).
  for (const Diagnostic& d : diagnostics.entries()) {
    if (d.where == path) {
      return std::nullopt;
    }
  }
  diagnostics.report(std::string(path), problem + " (the picture of " + std::string(namedBy) +
                                            "); nothing is drawn with it");
  return std::nullopt;
}

}  // namespace engine
