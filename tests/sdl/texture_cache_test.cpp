/*
 * Checks that a texture cache loads a picture from the content folder and refuses the same picture
 * outside it, with the refusals reported through the file system's diagnostics.
 */
#include "platform/sdl/texture_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/diagnostics.h"
#include "platform/posix/posix_file_system.h"
#include "platform/sdl/offscreen.h"

namespace {

namespace fs = std::filesystem;

TEST(TextureCache, ContentPathsCannotLeaveTheContentFolder) {
  std::string pattern = (fs::temp_directory_path() / "texture_cache_test.XXXXXX").string();
  // mkdtemp replaces the X's in place, so the string must be writable and holds the real folder
  // name afterwards.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  fs::create_directory(dir / "content");
  // The same picture inside the content folder and beside it.
  const fs::path picture = MERIVANE_TEST_FIXTURES "/render/Sprite/Atlas.png";
  fs::copy_file(picture, dir / "content" / "inside.png");
  fs::copy_file(picture, dir / "outside.png");

  engine::Diagnostics diagnostics;
  platform::PosixFileSystem files((dir / "content").string());
  files.reportTo(&diagnostics);
  platform::OffscreenTarget target(4, 4);
  ASSERT_TRUE(target.ok()) << target.error();
  platform::TextureCache cache(target.renderer(), files);

  // Loading this copy first shows that the picture and renderer work, so a null texture below
  // comes from the path.
  EXPECT_NE(cache.get("inside.png").texture, nullptr);
  const std::string outside[] = {"../outside.png", (dir / "outside.png").string()};
  for (const std::string& path : outside) {
    EXPECT_EQ(cache.get(path).texture, nullptr) << path;
    EXPECT_TRUE(diagnostics.contains(path)) << path;
  }
  // Two entries in all: one for each refused path and none for the picture that loaded.
  EXPECT_EQ(diagnostics.entries().size(), 2u);

  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
