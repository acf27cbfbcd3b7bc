#include "engine/utf16.h"

#include "engine/utf8.h"

namespace engine {

namespace {

// The byte length of the UTF-8 character at `text[at]`, and the UTF-16 units it makes: two
// for a character outside the basic plane. A malformed byte is one byte and one unit.
void sequence(std::string_view text, std::size_t at, std::size_t& bytes, std::size_t& units) {
  const Utf8Char c = decodeUtf8(text, at);
  bytes = c.bytes;
  units = c.code >= 0x10000 ? 2 : 1;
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
