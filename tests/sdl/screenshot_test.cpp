#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Picture {
  SDL_Surface* surface = nullptr;
  explicit Picture(const std::string& path) {
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
      surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() { SDL_FreeSurface(surface); }
  SDL_Color at(int x, int y) const {
    const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
};

std::string run(const std::string& arguments) {
  return std::string(MERIVANE_BINARY) + " --resources " MERIVANE_TEST_FIXTURES "/render " +
         arguments + " 2>/dev/null";
}

TEST(Screenshot, WritesThePictureTheWindowWouldShow) {
  std::string path = ::testing::TempDir() + "merivane_screenshot.png";
  std::remove(path.c_str());
  ASSERT_EQ(std::system(run("--screenshot " + path + " --frames 2 --size 270x480").c_str()), 0);
  Picture picture(path);
  ASSERT_NE(picture.surface, nullptr) << IMG_GetError();
  EXPECT_EQ(picture.surface->w, 270);
  EXPECT_EQ(picture.surface->h, 480);
  // The fixture's home scene: a translucent veil over the top half, a text at the bottom.
  SDL_Color veil = picture.at(135, 100);
  EXPECT_NEAR(veil.r, 50, 2);
  int glyphs = 0;
  for (int y = 360; y < 460; ++y) {
    for (int x = 10; x < 260; ++x) {
      glyphs += picture.at(x, y).r > 128 ? 1 : 0;
    }
  }
  EXPECT_GT(glyphs, 300);
}

TEST(Screenshot, RefusesWhatItCannotDo) {
  struct Case {
    std::string arguments;
    int exitCode;
  };
  const Case cases[] = {
      {"--screenshot /nonexistent-folder/x.png --frames 1", 5},
      {"--screenshot x.png --frames -3", 2},
      {"--screenshot x.png --frames 2 --lang fr", 2},
      {"--screenshot x.png --size 0x10", 2},
      {"--screenshot x.png --script /nonexistent-script", 2},
      {"--frobnicate 1", 2},
      {"--screenshot x.png --store ''", 2},
      {"--screenshot x.png --script " MERIVANE_TEST_FIXTURES "/render/plays/bad_line.play", 2},
      {"--screenshot x.png --script " MERIVANE_TEST_FIXTURES "/render/plays/click_missing.play", 3},
  };
  for (const Case& c : cases) {
    int status = std::system(run(c.arguments).c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.arguments;
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.arguments;
  }
}

TEST(Screenshot, AFailedWriteIsAnErrorAndLeavesNoCutOffPicture) {
  // Something that is not a file is not written into (a FIFO with no reader would hang the
  // write) nor replaced.
  std::string fifo = ::testing::TempDir() + "merivane_screenshot_fifo";
  std::remove(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(WEXITSTATUS(std::system(run("--screenshot " + fifo + " --frames 1").c_str())), 5);
  struct stat info {};
  EXPECT_TRUE(::stat(fifo.c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
  std::remove(fifo.c_str());

  // A write cut off by a file size limit, as a full disk cuts it off (the signal the limit
  // sends is ignored, so the write fails instead).
  std::string path = ::testing::TempDir() + "merivane_cut_off.png";
  { std::ofstream(path) << "the previous picture"; }
  std::string limited = "bash -c \"trap '' XFSZ; ulimit -f 1; exec " +
                        run("--screenshot " + path + " --frames 1 --size 270x480") + "\"";
  int status = std::system(limited.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 5);
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the previous picture");
  std::remove(path.c_str());
}

}  // namespace
