/*
 * Decodes one UTF-8 character at a time and reports bad input instead of throwing: a bad sequence
 * yields a one-byte result, so a caller that adds `bytes` to its position still moves forward.
 */
#include "engine/utf8.h"

namespace engine {

namespace {

bool isContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

Utf8Char decodeUtf8(std::string_view text, std::size_t at) {
  constexpr Utf8Char kMalformed{kReplacementCharacter, 1, false};
  // `char` may be signed, so a lead such as E3 would compare as negative without the cast.
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    return {lead, 1, true};
  }
  std::size_t length = 0;
  char32_t code = 0;
  char32_t smallest = 0;  // the least code point that needs this many bytes
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    smallest = 0x10000;
  } else {
    return kMalformed;  // a continuation byte, or C0, C1, F5..FF
  }
  if (text.size() - at < length) {
    return kMalformed;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + i]);
    if (!isContinuation(byte)) {
      return kMalformed;
    }
    code = (code << 6) | (byte & 0x3F);
  }
  // E3 81 82 gives 0x3, 0xC1, then 0x3042 and passes; E0 80 80 gives 0, below 0x800, and is
  // refused.
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return kMalformed;
  }
  return {code, length, true};
}

}  // namespace engine
