// PNG files checked from their header and chunk layout, and the pictures of atlases and
// materials checked as they load.

#include "engine/image_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/diagnostics.h"
#include "engine/file_system.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/sprite.h"

namespace {

// Writes the most significant byte first, as PNG stores its integers: 300 is 0x12C and becomes the
// bytes 0, 0, 1, 0x2C.
std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// A chunk with a zero checksum (the check reads the layout, not the checksums).
std::string chunk(const std::string& type, const std::string& data) {
  // The length counts the data alone, without type and checksum, so a chunk takes 12 bytes more
  // than its data.
  return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(0);
}

std::string header(std::uint32_t width, std::uint32_t height) {
  // The length 5 has to be given because the literal holds zero bytes; without it the string would
  // end after two. With the two sizes the data is 13 bytes long.
  return chunk("IHDR", be32(width) + be32(height) + std::string("\x08\x06\0\0\0", 5));
}

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

// Builds a file of 60 bytes whatever size it claims: 8 for the signature, then chunks of 25, 15
// and 12. Absurd sizes can therefore be tested without using memory for pixels.
std::string png(std::uint32_t width, std::uint32_t height) {
  return kSignature + header(width, height) + chunk("IDAT", "xyz") + chunk("IEND", "");
}

std::string shippedAtlas() {
  // Binary mode keeps the bytes as they are on disk. If the file cannot be opened the result is an
  // empty string.
  std::ifstream in(MERIVANE_SOURCE_RESOURCES "/Sprite/ItemSpriteAtlas.png", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ImageCheck, PngLayoutAndSize) {
  const std::string real = shippedAtlas();
  // Stops here if the atlas could not be read, since the rows that cut it short would then mean
  // nothing.
  ASSERT_GT(real.size(), 100u);
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;  // empty: accepted
  };
  // Each problem is a part of the expected message. A side of 8192 is accepted with 16 rows but
  // refused with 8192, so the number of pixels has a limit of its own besides the side. The last
  // row claims a chunk of 0x7fffffff bytes where only 8 follow.
  const Case cases[] = {
      {"the shipped atlas", real, ""},
      {"a small picture", png(1, 1), ""},
      {"the largest side", png(engine::kMaxImageSide, 16), ""},
      {"the shipped atlas cut in half", real.substr(0, real.size() / 2), "cut off"},
      {"cut in its last chunk", real.substr(0, real.size() - 3), "cut off"},
      {"only the signature", kSignature, "cut off"},
      {"a text", "eventNo,eventCount\n1,0\n", "not a PNG image"},
      {"empty", "", "not a PNG image"},
      {"2e9 x 2e9 pixels", png(2000000000u, 2000000000u), "claims 2000000000 x 2000000000"},
      {"too wide", png(engine::kMaxImageSide + 1, 1), "claims 8193 x 1 pixels"},
      {"too many pixels", png(engine::kMaxImageSide, engine::kMaxImageSide), "claims 8192 x 8192"},
      {"no pixels", png(0, 5), "claims a size of 0 x 5"},
      {"no header first", kSignature + chunk("IDAT", "x") + header(1, 1), "no IHDR chunk first"},
      {"no data", kSignature + header(2, 2) + chunk("IEND", ""), "no image data"},
      {"no end", kSignature + header(2, 2) + chunk("IDAT", "x"), "no IEND"},
      {"a chunk longer than the file",
       kSignature + header(2, 2) + be32(0x7fffffff) + "IDAT" + "xxxxxxxx",
       "cut off in the IDAT chunk"},
  };
  for (const Case& c : cases) {
    const engine::PngInfo info = engine::checkPng(c.bytes);
    // Accepted files need their own exact comparison, because searching for an empty text succeeds
    // in any message.
    if (*c.problem == '\0') {
      EXPECT_EQ(info.problem, "") << c.name;
    } else {
      EXPECT_NE(info.problem.find(c.problem), std::string::npos) << c.name << ": " << info.problem;
    }
  }
  // Width and height differ so that a swap would show, and 300 needs two bytes, so the byte order
  // matters too.
  EXPECT_EQ(engine::checkPng(png(300, 200)).width, 300u);
  EXPECT_EQ(engine::checkPng(png(300, 200)).height, 200u);
}

TEST(ImageCheck, AtlasAndMaterialPicturesAreCheckedWhenTheyLoad) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*picture)(engine::MemoryFileSystem& files);
    const char* problem;
  };
  const Case cases[] = {
      {"missing", [](engine::MemoryFileSystem&) {}, "not found"},
      {"a folder in its place",
       [](engine::MemoryFileSystem& files) { files.add("Sprite/Pic.png/inside.txt", "x"); },
       "a folder, not a file"},
      {"truncated",
       [](engine::MemoryFileSystem& files) {
         // The first 40 of 60 bytes hold the signature and the whole header chunk, 33 bytes, and
         // then 7 bytes of the next chunk's length and type. The size can be read, but the layout
         // breaks off.
         files.add("Sprite/Pic.png", png(4, 4).substr(0, 40));
       },
       "cut off"},
      {"not an image",
       [](engine::MemoryFileSystem& files) { files.add("Sprite/Pic.png", "GIF89a"); },
       "not a PNG image"},
      {"absurd",
       [](engine::MemoryFileSystem& files) {
         files.add("Sprite/Pic.png", png(2000000000u, 2000000000u));
       },
       "claims 2000000000 x 2000000000"},
  };
  for (const Case& c : cases) {
    engine::MemoryFileSystem files;
    files.add("Sprite/Atlas.json",
              R"({"image": "Sprite/Pic.png", "sprites": [{"name": "a", "rect": [0, 0, 2, 2]}]})");
    // The material names the same picture as the atlas, so one bad file is asked for twice.
    files.add("Materials/Wall.json", R"({"color": [1, 1, 1, 1], "texture": "Sprite/Pic.png"})");
    c.picture(files);
    engine::Resources resources(files);
    engine::Diagnostics diagnostics;
    engine::SpriteLibrary sprites(resources, diagnostics);
    engine::MaterialLibrary materials(resources, diagnostics);
    // The atlas has to load before the material, because the report names the first file that
    // asked and the check below expects the atlas.
    EXPECT_EQ(sprites.loadAll("Sprite/Atlas").size(), 1u) << c.name << ": the sprites stay";
    EXPECT_NE(materials.load("Materials/Wall"), nullptr) << c.name << ": drawn in its colour";
    ASSERT_EQ(diagnostics.entries().size(), 1u) << c.name << ": once, for the first file asking";
    const engine::Diagnostic& d = diagnostics.entries()[0];
    EXPECT_EQ(d.where, "Sprite/Pic.png") << c.name;
    // A bad picture is only reported. The sprites and the material above are still returned.
    EXPECT_NE(d.what.find(c.problem), std::string::npos) << c.name << ": " << d.what;
    EXPECT_NE(d.what.find("(the picture of Sprite/Atlas.json)"), std::string::npos) << d.what;
    sprites.loadAll("Sprite/Atlas");
    EXPECT_EQ(diagnostics.entries().size(), 1u) << "loaded once";
  }
  // A sound picture says nothing.
  engine::MemoryFileSystem files;
  files.add("Sprite/Atlas.json",
            R"({"image": "Sprite/Pic.png", "sprites": [{"name": "a", "rect": [0, 0, 2, 2]}]})");
  // Its checksums are all zero, and still nothing is reported.
  files.add("Sprite/Pic.png", png(4, 4));
  engine::Resources resources(files);
  engine::Diagnostics diagnostics;
  engine::SpriteLibrary sprites(resources, diagnostics);
  EXPECT_EQ(sprites.loadAll("Sprite/Atlas").size(), 1u);
  EXPECT_TRUE(diagnostics.entries().empty());
}

}  // namespace
