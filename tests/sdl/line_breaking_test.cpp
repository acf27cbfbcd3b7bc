#include "platform/sdl/line_breaking.h"

#include <gtest/gtest.h>

namespace {

// Every character is one unit wide, whatever its bytes.
int characters(std::string_view run) {
  int n = 0;
  for (char c : run) {
    n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  }
  return n;
}

TEST(LineBreaking, JapaneseAndLatinLinesBreakWhereTheyMay) {
  struct Case {
    const char* text;
    int width;
    const char* expected;
  };
  const Case cases[] = {
      {"扉の鍵が開いた", 4, "扉の鍵が\n開いた"},
      // A full stop or a small kana never starts a line: the character before goes down too.
      {"鍵が開いた。", 5, "鍵が開い\nた。"},
      {"あいうえっと", 4, "あいう\nえっと"},
      // An opening bracket never ends a line.
      {"彼は「開け」", 3, "彼は\n「開\nけ」"},
      {"the key is cold", 8, "the key\nis cold"},
      {"unbreakable", 4, "unbr\neaka\nble"},
      {"鍵\n扉", 4, "鍵\n扉"},
      {"short", 10, "short"},
      {"short", 0, "short"},
      {"", 5, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::breakLines(c.text, characters, c.width), c.expected) << c.text;
  }
}

// Counts bytes: a malformed byte is one unit wide, as the engine counts it.
int bytes(std::string_view run) {
  return static_cast<int>(run.size());
}

TEST(LineBreaking, AMalformedByteIsOneCharacterOfItsOwn) {
  struct Case {
    const char* text;
    int width;
    const char* expected;
  };
  // Octal escapes: \200 is the byte 0x80, \346\226 the first two bytes of a three-byte
  // character, \355\240\200 an encoded surrogate.
  const Case cases[] = {
      // The stray byte does not take the letters after it along.
      {"\200abcdef", 2, "\200a\nbc\nde\nf"},
      {"\346\226ab", 3, "\346\226a\nb"},
      {"ab\355\240\200", 4, "ab\355\240\n\200"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::breakLines(c.text, bytes, c.width), c.expected) << c.text;
  }
}

}  // namespace
