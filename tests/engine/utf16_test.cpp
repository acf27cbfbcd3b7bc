#include "engine/utf16.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf16, LengthsCountUnits) {
  struct Case {
    const char* text;
    std::size_t units;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"文章データ", 5},
      {"é", 1},
      {"a\xF0\x9F\x94\x91z", 4},  // a, key emoji (two units), z
      {"\xF0\xA0\xAE\xB7", 2},  // a kanji outside the basic plane
      {"\xE6\x96", 2},  // a truncated sequence: each stray byte counts one
      {"\x80x", 2},
      // A stray byte is one unit and the characters after it count as they are.
      {"\200abcdef", 7},  // \200 is the byte 0x80
      {"\xC0\x80", 2},  // an overlong form: two bad bytes
      {"\xED\xA0\x80", 3},  // a surrogate: three bad bytes, never a half pair
      {"\xF4\x90\x80\x80", 4},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::utf16Length(c.text), c.units) << c.text;
  }
}

TEST(Utf16, PrefixesNeverEndInHalfAPair) {
  EXPECT_EQ(engine::utf16Prefix("\200abc", 2), "\200a") << "a stray byte (0x80) is one unit";
  const std::string text = "鍵\xF0\x9F\x94\x91!";  // 鍵 (1 unit), key emoji (2 units), ! (1)
  EXPECT_EQ(engine::utf16Prefix(text, 0), "");
  EXPECT_EQ(engine::utf16Prefix(text, 1), "鍵");
  EXPECT_EQ(engine::utf16Prefix(text, 2), "鍵") << "the emoji's first unit shows nothing yet";
  EXPECT_EQ(engine::utf16Prefix(text, 3), "鍵\xF0\x9F\x94\x91");
  EXPECT_EQ(engine::utf16Prefix(text, 4), text);
  EXPECT_EQ(engine::utf16Prefix(text, 99), text);
}

}  // namespace
