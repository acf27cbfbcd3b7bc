#include "platform/sdl/line_breaking.h"

#include <vector>

#include "engine/utf8.h"

namespace platform {

namespace {

// One UTF-8 character: where it starts and ends in the text, and its code point.
struct Glyph {
  size_t begin = 0;
  size_t end = 0;
  char32_t code = 0;
};

// A malformed byte is a glyph of its own (a replacement character), as the engine counts it.
std::vector<Glyph> decode(std::string_view text) {
  std::vector<Glyph> glyphs;
  for (size_t i = 0; i < text.size();) {
    const engine::Utf8Char c = engine::decodeUtf8(text, i);
    glyphs.push_back({i, i + c.bytes, c.code});
    i += c.bytes;
  }
  return glyphs;
}

bool isWide(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

// What may not begin a line.
bool noLineStart(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U"、。，．・：；？！ー―…‥）」』】〕〉》］｝〟’”ゝゞヽヾぁぃぅぇぉっゃゅょゎァィゥェォッャュョ"
      U"ヮヵヶ,.:;?!)]}";
  return kClosing.find(c) != std::u32string_view::npos;
}

// What may not end a line.
bool noLineEnd(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（「『【〔〈《［｛〝‘“([{";
  return kOpening.find(c) != std::u32string_view::npos;
}

}  // namespace

std::string breakLines(std::string_view text, const std::function<int(std::string_view)>& width,
                       int maxWidth) {
  if (maxWidth <= 0) {
    return std::string(text);
  }
  const std::vector<Glyph> glyphs = decode(text);
  std::string out;
  out.reserve(text.size() + 8);
  size_t start = 0;  // first glyph of the current line
  while (start < glyphs.size()) {
    // The line runs to the next existing break, or as far as it fits.
    size_t end = start;
    while (end < glyphs.size() && glyphs[end].code != '\n') {
      std::string_view run =
          text.substr(glyphs[start].begin, glyphs[end].end - glyphs[start].begin);
      if (end > start && width(run) > maxWidth) {
        break;
      }
      ++end;
    }
    if (end == glyphs.size() || glyphs[end].code == '\n') {
      out.append(
          text.substr(glyphs[start].begin,
                      (end < glyphs.size() ? glyphs[end].end : text.size()) - glyphs[start].begin));
      start = end + 1;
      continue;
    }
    // glyphs[end] does not fit: find the last place at or before it where a break is allowed.
    size_t cut = end;
    for (; cut > start; --cut) {
      char32_t before = glyphs[cut - 1].code;
      char32_t after = glyphs[cut].code;
      bool opportunity = before == ' ' || after == ' ' || isWide(before) || isWide(after);
      if (opportunity && !noLineStart(after) && !noLineEnd(before)) {
        break;
      }
    }
    if (cut == start) {
      cut = end;  // nowhere allowed: break where it must
    }
    size_t lineEnd = cut;
    while (lineEnd > start && glyphs[lineEnd - 1].code == ' ') {
      --lineEnd;
    }
    out.append(text.substr(
        glyphs[start].begin,
        (lineEnd > start ? glyphs[lineEnd - 1].end : glyphs[start].begin) - glyphs[start].begin));
    out.push_back('\n');
    start = cut;
    while (start < glyphs.size() && glyphs[start].code == ' ') {
      ++start;
    }
  }
  return out;
}

}  // namespace platform
