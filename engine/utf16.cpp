#include "engine/utf16.h"

namespace engine {

namespace {

// The byte length of the UTF-8 sequence starting at `text[at]`, and the UTF-16 units it makes.
// Malformed or truncated sequences count as one byte and one unit.
void sequence(std::string_view text, std::size_t at, std::size_t& bytes, std::size_t& units) {
  auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
  if (length == 0 || at + length > text.size()) {
    bytes = 1;
    units = 1;
    return;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
      bytes = 1;
      units = 1;
      return;
    }
  }
  bytes = length;
  units = length == 4 ? 2 : 1;
}

}  // namespace

std::size_t utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t bytes;
    std::size_t n;
    sequence(text, at, bytes, n);
    at += bytes;
    units += n;
  }
  return units;
}

std::string_view utf16Prefix(std::string_view text, std::size_t units) {
  std::size_t counted = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t bytes;
    std::size_t n;
    sequence(text, at, bytes, n);
    if (counted + n > units) {
      break;
    }
    counted += n;
    at += bytes;
  }
  return text.substr(0, at);
}

}  // namespace engine
