#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// No file the run reads or keeps is overwritten by the picture: the saved game, the script
// and the font, compared by the file they are (here through another spelling of the same
// path), are refused before anything runs, naming both. A font that is a FIFO is refused
// too: the font library would wait for a writer for ever.
TEST(Screenshot, FilesTheRunReadsOrKeepsAreNeverOverwritten) {
  const std::string dir = ::testing::TempDir() + "screenshot_inputs_" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  const std::string store = dir + "/s.json";
  const std::string script = dir + "/p.play";
  const std::string font = dir + "/font.ttf";
  const std::string fifo = dir + "/font.fifo";
  std::ofstream(store) << R"({"gameSaveData":"kept"})";
  std::ofstream(script) << "frames 1\n";
  std::filesystem::copy_file("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", font);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string again = dir + "/./";
  const struct {
    std::string arguments;
    std::string says;
  } cases[] = {
      {"--screenshot " + again + "s.json --store " + store,
       "--screenshot '" + again + "s.json' would overwrite the saved game's file '" + store +
           "' (--store)"},
      {"--screenshot " + script + " --script " + again + "p.play",
       "would overwrite the script '" + again + "p.play' (--script)"},
      {"--screenshot " + font + " --font " + font, "would overwrite the font"},
      {"--screenshot " + store + ".lock --store " + store, "would overwrite the saved game's lock"},
      {"--screenshot " + dir + "/x.png --font " + fifo,
       "--font '" + fifo + "' is not a regular file"},
  };
  const std::string err = dir + "/err.txt";
  for (const auto& c : cases) {
    const int status = std::system(("timeout 60 " + std::string(MERIVANE_BINARY) +
                                    " --resources " MERIVANE_TEST_FIXTURES "/render --frames 1 " +
                                    c.arguments + " 2>" + err)
                                       .c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.arguments;
    EXPECT_EQ(WEXITSTATUS(status), 2) << c.arguments;
    std::ifstream in(err);
    const std::string said{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(said.find(c.says), std::string::npos) << c.arguments << "\n" << said;
  }
  std::ifstream keptStore(store);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(keptStore), {}),
            R"({"gameSaveData":"kept"})");
  std::ifstream keptScript(script);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(keptScript), {}), "frames 1\n");
  EXPECT_EQ(std::filesystem::file_size(font),
            std::filesystem::file_size("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"));
  std::filesystem::remove_all(dir);
}

// Only the window hands an address to the system: a screenshot run that presses a button
// which opens one keeps it and says so, and the system's opener (here a stand-in for
// xdg-open, first on the PATH) is never started.
TEST(Screenshot, OpensNoAddress) {
  const std::string dir = ::testing::TempDir() + "screenshot_opener_" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  const std::string opened = dir + "/opened.txt";
  std::ofstream(dir + "/xdg-open") << "#!/bin/sh\necho \"$@\" >> " << opened << "\n";
  std::filesystem::permissions(dir + "/xdg-open", std::filesystem::perms::owner_all);
  std::ofstream(dir + "/m.play") << "frames 2\nclick HomeCanvas/MessengerBtn\nframes 2\n";
  const std::string err = dir + "/err.txt";
  const std::string command = "PATH=" + dir + ":$PATH " + MERIVANE_BINARY +
                              " --resources " MERIVANE_SOURCE_RESOURCES " --lang en --screenshot " +
                              dir + "/m.png --size 270x480 --script " + dir + "/m.play 2>" + err;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(err);
  const std::string said{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(said.find("merivane: not opened outside the window: https://"), std::string::npos)
      << said;
  // The system's opener runs apart from the game, after it may have ended: give it time.
  for (int i = 0; i < 20 && !std::filesystem::exists(opened); ++i) {
    ::usleep(100000);
  }
  EXPECT_FALSE(std::filesystem::exists(opened)) << "the system's opener was started";
  std::filesystem::remove_all(dir);
}

}  // namespace
