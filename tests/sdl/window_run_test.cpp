#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

// The window's loop on SDL's offscreen video driver, asked for by name: a window that shows
// nowhere, so the loop runs without a display. NOTE: that driver's graphics libraries leak a
// few kilobytes of their own when they are unloaded (a bare SDL program that opens a window
// and quits shows the same), so the sanitizer build's leak check is off for this child only;
// the screenshot tests run the same drawing code with it on.
int runWindow(const std::string& arguments) {
  std::string command =
      std::string(
          "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 SDL_VIDEODRIVER=offscreen "
          "SDL_AUDIODRIVER=dummy ") +
      MERIVANE_BINARY + " --resources " MERIVANE_TEST_FIXTURES "/render " + arguments +
      " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WindowRun, EndsCleanlyAtItsFrameLimitOrScriptEnd) {
  struct Case {
    std::string arguments;
    int exitCode;
  };
  const Case cases[] = {
      {"--frames 5", 0},
      {"--frames 0", 0},
      {"--size 300x400 --frames 3", 0},
      {"--script " MERIVANE_TEST_FIXTURES "/render/plays/click_missing.play", 3},
      {"--script " MERIVANE_TEST_FIXTURES "/render/plays/bad_line.play", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runWindow(c.arguments + " --store " + ::testing::TempDir() + "window_store.json"),
              c.exitCode)
        << c.arguments;
  }
}

TEST(WindowRun, SaysWhichDrawingPathItTook) {
  // --software is taken whatever the machine has; the offscreen driver has no GL of its own to
  // offer, so the window draws in software either way, and says so.
  struct Case {
    const char* arguments;
    const char* expected;
  };
  const Case cases[] = {
      {"--software --frames 2", "drawing with SDL's software renderer: asked for with --software"},
      {"--frames 2", "drawing with "},
  };
  for (const Case& c : cases) {
    std::string command = std::string(
                              "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                              "ASAN_OPTIONS=detect_leaks=0 ") +
                          MERIVANE_BINARY +
                          " --resources " MERIVANE_TEST_FIXTURES "/render --store " +
                          ::testing::TempDir() + "window_path_store.json " + c.arguments +
                          " 2>&1 >/dev/null | grep -qF \"" + c.expected + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << c.arguments;
  }
}

TEST(WindowRun, WithoutADisplaySaysSoAndFails) {
  // The offscreen driver chosen by SDL itself, not by name, means there is no display.
  std::string command =
      std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + MERIVANE_BINARY +
      " --resources " MERIVANE_TEST_FIXTURES "/render --frames 1 2>&1 | grep -q 'no display'";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
