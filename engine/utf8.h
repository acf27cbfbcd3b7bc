#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

/// What a malformed byte of UTF-8 text stands for: U+FFFD REPLACEMENT CHARACTER.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// One character of UTF-8 text: its code point and how many bytes it takes.
struct Utf8Char {
  char32_t code = 0;
  std::size_t bytes = 1;
  /// False for a malformed byte, which is then `kReplacementCharacter`, one byte long.
  bool valid = true;
};

/// Decodes the character at `text[at]` (`at` < `text.size()`). Only the shortest form of a
/// code point up to U+10FFFF that is no surrogate is a character. Every other byte is
/// malformed on its own and stands for one replacement character: a continuation byte with
/// no lead, a lead byte whose continuation bytes are missing or cut off by the end, each byte
/// of an overlong form or of an encoded surrogate or of a code point past U+10FFFF, and the
/// bytes that never occur (C0, C1, F5..FF). Decoding goes on at the next byte, so no valid
/// character after a bad byte is lost.
Utf8Char decodeUtf8(std::string_view text, std::size_t at);

}  // namespace engine
