/*
 * Walks strings through decodeUtf8 and checks the characters, the validity flag and the byte count
 * that come back. The helper codes() steps through a text by the size each result reports, and the
 * table test compares its list with the expected one. Malformed input must cost one replacement
 * character per bad byte, so decoding picks up again at the next byte.
 */
#include "engine/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr char32_t R = engine::kReplacementCharacter;

// The characters of `text`, decoded one after another as every user of the decoder walks it.
std::vector<char32_t> codes(std::string_view text, std::size_t& bytes) {
  std::vector<char32_t> out;
  bytes = 0;
  // The decoder's own byte count moves the position, so a result of zero bytes would repeat this
  // loop without end; the check below reports it but does not stop it.
  for (std::size_t at = 0; at < text.size();) {
    const engine::Utf8Char c = engine::decodeUtf8(text, at);
    EXPECT_GE(c.bytes, 1u);
    // U+FFFD can also be written out in the text as EF BF BD. It then has the same code as a bad
    // byte, but it is valid and three bytes long.
    EXPECT_EQ(c.valid, c.code != R || c.bytes == 3) << "a bad byte is one replacement";
    out.push_back(c.code);
    at += c.bytes;
    bytes += c.bytes;
  }
  return out;
}

TEST(Utf8, WellFormedAndMalformedTextDecodesByteForByte) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<char32_t> expected;
  };
  const Case cases[] = {
      {"empty", "", {}},
      {"ASCII", "a~\x7F", {'a', '~', 0x7F}},
      {"two bytes, least and most", "\xC2\x80\xDF\xBF", {0x80, 0x7FF}},
      {"three bytes", "扉\xEF\xBF\xBD", {0x6249, 0xFFFD}},
      {"four bytes", "\xF0\x9F\x94\x91\xF4\x8F\xBF\xBF", {0x1F511, 0x10FFFF}},
      {"the last code point before the surrogates", "\xED\x9F\xBF", {0xD7FF}},
      {"a stray continuation byte (octal 200)", "\200abc", {R, 'a', 'b', 'c'}},
      {"continuation bytes in a row", "\xBF\x80\x80", {R, R, R}},
      {"C0 and C1 never occur", "\xC0\x80\xC1\xBF", {R, R, R, R}},
      {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", {R, R, R, R}},
      {"a surrogate", "\xED\xA0\x80", {R, R, R}},
      {"the last surrogate", "\xED\xBF\xBF", {R, R, R}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
      {"F5 to FF never occur", "\xF5\x80\xFF", {R, R, R}},
      {"a lead cut off by the end", "a\xE6\x96", {'a', R, R}},
      {"four bytes cut off by the end", "\xF0\x9F\x94", {R, R, R}},
      {"a lead followed by ASCII", "\xC3(\xE3\x81z", {R, '(', R, R, 'z'}},
      {"a lead followed by another lead", "\xE3\xE3\x81\x82", {R, 0x3042}},
  };
  for (const Case& c : cases) {
    std::size_t bytes = 0;
    EXPECT_EQ(codes(c.text, bytes), c.expected) << c.name;
    // The sum catches a decoder that returns the right characters but steps past the end of a
    // cut-off sequence.
    EXPECT_EQ(bytes, c.text.size()) << c.name << ": every byte is taken once";
  }
}

}  // namespace
