#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
      {"--screenshot " + ::testing::TempDir() + "window_shot.png --frames 1 --record " +
           ::testing::TempDir() + "window_shot.play",
       2},
  };
  // The test folder is shared by every run of the tests on the machine: a store of another
  // one's would be locked.
  const std::string store =
      ::testing::TempDir() + "window_store_" + std::to_string(::getpid()) + ".json";
  for (const Case& c : cases) {
    EXPECT_EQ(runWindow(c.arguments + " --store " + store), c.exitCode) << c.arguments;
  }
  std::remove(store.c_str());
  std::remove((store + ".lock").c_str());
}

// A store another game holds: the window says so and ends without touching it (it once
// crashed while opening the store, the reason being written before it was made).
TEST(WindowRun, AStoreAnotherGameHoldsIsLeftAlone) {
  const std::string store =
      ::testing::TempDir() + "window_held_" + std::to_string(::getpid()) + ".json";
  const int lock = ::open((store + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(runWindow("--frames 2 --store " + store), 4);
  std::ifstream in(store);
  EXPECT_FALSE(in.good()) << "the held store was not written";
  ::close(lock);
  std::remove((store + ".lock").c_str());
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
    std::string command =
        std::string(
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
            "ASAN_OPTIONS=detect_leaks=0 ") +
        MERIVANE_BINARY + " --resources " MERIVANE_TEST_FIXTURES "/render --store " +
        ::testing::TempDir() + "window_path_store_" + std::to_string(::getpid()) + ".json " +
        c.arguments + " 2>&1 >/dev/null | grep -qF \"" + c.expected + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << c.arguments;
  }
}

TEST(WindowRun, BadCommandLinesAreRefusedBeforeAnythingOpens) {
  for (const char* arguments :
       {"--lang fr", "--frames -1", "--frames 2x", "--frames", "--size 0x5", "--size 300",
        "--fly 3", "--script /nonexistent/a.play", "--resources /nonexistent/folder"}) {
    EXPECT_EQ(runWindow(arguments), 2) << arguments;
  }
}

TEST(WindowRun, WithoutADisplaySaysSoAndFails) {
  // The offscreen driver chosen by SDL itself, not by name, means there is no display.
  std::string command =
      std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + MERIVANE_BINARY +
      " --resources " MERIVANE_TEST_FIXTURES "/render --frames 1 2>&1 | grep -q 'no display'";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

// SDL_mixer and the libraries it links load only once the first frame is on screen, when the
// sound device opens: the system loader's own log (LD_DEBUG=files) names the library after the
// line the window writes when it has presented its first frame. Without an audio driver it is
// not loaded at all; the device that does not open is said once, and the game plays on.
TEST(WindowRun, SoundLoadsAfterTheFirstFrameAndADeviceThatFailsIsSaidOnce) {
  struct Case {
    const char* audioDriver;
    bool loadsMixer;
    int noSoundLines;
  };
  const Case cases[] = {
      {"dummy", true, 0},
      {"merivane-no-such-driver", false, 1},
  };
  const std::string stem = ::testing::TempDir() + "window_sound_" + std::to_string(::getpid());
  for (const Case& c : cases) {
    const std::string command =
        std::string(
            "LD_DEBUG=files ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen "
            "SDL_AUDIODRIVER=") +
        c.audioDriver + " " + MERIVANE_BINARY +
        " --resources " MERIVANE_TEST_FIXTURES "/render --frames 10 --store " + stem +
        "_store.json >/dev/null 2>" + stem + ".log";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(stem + ".log");
    const std::string log{std::istreambuf_iterator<char>(in), {}};
    const size_t frame = log.find("merivane: first frame presented");
    const size_t mixer = log.find("file=libSDL2_mixer-2.0.so.0");
    ASSERT_NE(frame, std::string::npos) << c.audioDriver;
    if (c.loadsMixer) {
      ASSERT_NE(mixer, std::string::npos) << c.audioDriver << ": SDL_mixer was never loaded";
      EXPECT_GT(mixer, frame) << c.audioDriver << ": SDL_mixer loaded before the first frame";
    } else {
      EXPECT_EQ(mixer, std::string::npos) << c.audioDriver << ": SDL_mixer loaded";
    }
    int noSound = 0;
    for (size_t at = log.find("merivane: audio: no sound"); at != std::string::npos;
         at = log.find("merivane: audio: no sound", at + 1)) {
      ++noSound;
    }
    EXPECT_EQ(noSound, c.noSoundLines) << c.audioDriver;
  }
  for (const char* end : {".log", "_store.json", "_store.json.lock"}) {
    std::remove((stem + end).c_str());
  }
}

// The window records what its player does with the frame of each event; the headless driver,
// told the recording's flags, replays it to the state the window ended in. The click lands
// early and the run goes on long after, so the window's uneven frames change nothing that the
// checksum holds.
TEST(WindowRun, ARecordingReplaysHeadlessToTheSameState) {
  const std::string stem = ::testing::TempDir() + "window_record_" + std::to_string(::getpid());
  const std::string script = stem + "_script.play";
  const std::string recording = stem + ".play";
  std::ofstream(script) << "frames 2\nclick HomeCanvas/NewGameBtn\n";
  ASSERT_EQ(runWindow(std::string("--resources ") + MERIVANE_SOURCE_RESOURCES +
                      " --lang en --size 270x480 --frames 300 --script " + script + " --record " +
                      recording + " --store " + stem + "_store.json"),
            0);
  std::ifstream in(recording);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(text.find("\nat 2 press "), std::string::npos) << text;
  EXPECT_NE(text.find("\nat 3 release "), std::string::npos) << text;
  EXPECT_NE(text.find("\nat 300 dump\n"), std::string::npos) << text;
  const std::string flagsMark = "--script FILE ";
  const size_t flagsAt = text.find(flagsMark) + flagsMark.size();
  const std::string flags = text.substr(flagsAt, text.find('\n', flagsAt) - flagsAt);
  EXPECT_EQ(flags.rfind("--lang en --size ", 0), 0u) << flags;
  const std::string checksumMark = "checksum ";
  const std::string checksum = text.substr(text.rfind(checksumMark) + checksumMark.size(), 16);

  const std::string replayed = stem + "_replay.jsonl";
  const std::string replay = std::string(MERIVANE_BINARY) + " --headless --strict " + flags +
                             " --resources " + MERIVANE_SOURCE_RESOURCES + " --script " +
                             recording + " > " + replayed;
  ASSERT_EQ(std::system(replay.c_str()), 0) << replay;
  std::ifstream out(replayed);
  const std::string snapshot{std::istreambuf_iterator<char>(out), {}};
  EXPECT_NE(snapshot.find("\"checksum\":\"" + checksum + "\""), std::string::npos)
      << checksum << " in " << snapshot.substr(0, 200);
  EXPECT_NE(snapshot.find("\"scenes\":[\"SurviveSceneLoads\",\"GameScene\""), std::string::npos)
      << "the click started a game";
  for (const std::string& file : {script, recording, replayed}) {
    std::remove(file.c_str());
  }
}

// The window's own saved game (in the preference folder, without --store) is compared with
// the other files like one named by --store: a recording onto it is refused and it is left
// whole. An empty XDG_DATA_HOME counts as unset: the saved game goes under HOME.
TEST(WindowRun, TheDefaultStoreIsComparedLikeANamedOne) {
  const std::string dir = ::testing::TempDir() + "window_default_" + std::to_string(::getpid());
  const std::string store = dir + "/data/Merivane/store.json";
  std::filesystem::create_directories(dir + "/data/Merivane");
  std::filesystem::create_directories(dir + "/home");
  std::ofstream(store) << R"({"gameSaveData":"kept"})";
  const std::string window = std::string(
                                 "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen "
                                 "SDL_AUDIODRIVER=dummy HOME=") +
                             dir + "/home ";
  const std::string game =
      std::string(MERIVANE_BINARY) + " --resources " MERIVANE_TEST_FIXTURES "/render --frames 2";
  const std::string err = dir + "/err.txt";
  int status = std::system((window + "XDG_DATA_HOME=" + dir + "/data " + game + " --record " + dir +
                            "/data/Merivane/../Merivane/store.json 2>" + err)
                               .c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  std::ifstream said(err);
  const std::string text{std::istreambuf_iterator<char>(said), {}};
  EXPECT_NE(
      text.find("would overwrite the saved game's file '" + store + "' (the window's saved game)"),
      std::string::npos)
      << text;
  std::ifstream kept(store);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), R"({"gameSaveData":"kept"})");

  status = std::system((window + "XDG_DATA_HOME= " + game + " 2>" + err).c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(std::filesystem::exists(dir + "/home/.local/share/Merivane/store.json.lock"))
      << "the window's store is under HOME";
  std::filesystem::remove_all(dir);
}

// A recording that cannot be written to its end (a file size limit cuts it off, as a full
// disk does; the signal the limit sends is ignored, so the write fails instead) stops the
// window the moment it fails, with exit 6 and the file named; the file keeps its whole lines.
TEST(WindowRun, ARecordingThatCannotBeWrittenStopsTheWindow) {
  const std::string stem = ::testing::TempDir() + "window_cut_off_" + std::to_string(::getpid());
  std::string script;
  for (int i = 0; i < 200; ++i) {
    script += "press 10 10\nrelease 10 10\n";
  }
  std::ofstream(stem + ".script") << script;
  const std::string command =
      "bash -c \"trap '' XFSZ; ulimit -f 1; ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen "
      "SDL_AUDIODRIVER=dummy exec " +
      std::string(MERIVANE_BINARY) + " --resources " MERIVANE_TEST_FIXTURES "/render --store " +
      stem + "_store.json --script " + stem + ".script --record " + stem + ".play\" 2>" + stem +
      ".err";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 6);
  std::ifstream err(stem + ".err");
  const std::string said{std::istreambuf_iterator<char>(err), {}};
  EXPECT_NE(said.find(stem + ".play: cannot write the recording: File too large; the run stops"),
            std::string::npos)
      << said;
  std::ifstream in(stem + ".play");
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  for (const char* end : {".script", ".err", ".play", "_store.json", "_store.json.lock"}) {
    std::remove((stem + end).c_str());
  }
}

}  // namespace
