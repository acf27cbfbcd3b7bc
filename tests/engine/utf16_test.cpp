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
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::utf16Length(c.text), c.units) << c.text;
  }
}

TEST(Utf16, PrefixesNeverEndInHalfAPair) {
  const std::string text = "鍵\xF0\x9F\x94\x91!";  // 鍵 (1 unit), key emoji (2 units), ! (1)
  EXPECT_EQ(engine::utf16Prefix(text, 0), "");
  EXPECT_EQ(engine::utf16Prefix(text, 1), "鍵");
  EXPECT_EQ(engine::utf16Prefix(text, 2), "鍵") << "the emoji's first unit shows nothing yet";
  EXPECT_EQ(engine::utf16Prefix(text, 3), "鍵\xF0\x9F\x94\x91");
  EXPECT_EQ(engine::utf16Prefix(text, 4), text);
  EXPECT_EQ(engine::utf16Prefix(text, 99), text);
}

}  // namespace
