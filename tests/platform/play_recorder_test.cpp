/*
 * Checks that play recordings are written line by line as things happen, and that they parse back
 * to the same commands. Most tests drive a PlayRecorder, read the file it leaves and often pass
 * the text to parsePlayScript, so writer and parser are held to one format. The file handling is
 * tested through RecordedCalls, which notes the order of system calls, passes them on to the real
 * ones and can make some fail. A recorder keeps its first error, and the tests read it through
 * ok(), error() and finish().
 */
#include "platform/headless/play_recorder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/diagnostics.h"
#include "platform/headless/play_script.h"

namespace {

// A file that cannot be opened reads as an empty string, so a comparison with "" does not tell a
// missing file from an empty one.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string tempPath(const char* name) {
  return ::testing::TempDir() + "play_recorder_" + std::to_string(::getpid()) + "_" + name;
}

TEST(PlayRecorder, WritesEachLineAtItsFrameAsItHappens) {
  const std::string path = tempPath("lines.play");
  platform::PlayRecorder recorder(path);
  ASSERT_TRUE(recorder.ok());
  recorder.comment("two lines\n  of comment");
  engine::Input input;
  input.press({10.0f, 20.5f});
  input.queue({engine::PointerEvent::Kind::Move, {11.0f, 21.0f}});
  input.release({12.0f, 22.0f});
  recorder.queued(5, input);
  EXPECT_EQ(readAll(path), "# two lines\n#   of comment\nat 5 press 10 20.5\nat 5 release 12 22\n")
      << "written before the recorder is gone; the move is left out";
  recorder.command(6, "ad watch");
  // An empty command still writes its frame, and the parser counts the bare "at 9" as a command:
  // the four below are press, release, ad watch and this one.
  recorder.command(9, "");
  EXPECT_EQ(readAll(path).substr(readAll(path).find("at 6")), "at 6 ad watch\nat 9\n");

  platform::PlayScript script = platform::parsePlayScript(readAll(path));
  ASSERT_FALSE(script.error) << script.error->describe();
  ASSERT_EQ(script.commands.size(), 4u);
  EXPECT_EQ(script.commands[1].atFrame, 5) << "both pointer events share frame 5";
  std::remove(path.c_str());
}

TEST(PlayRecorder, PointsReadBackAsTheSameFloats) {
  // The values are compared exactly, so the text needs enough digits, up to nine for a float. With
  // six, 123456.79 would come back as 123457, and the float just above 960 as 960 itself.
  const float points[] = {0.0f,
                          540.0f,
                          290.58472f,
                          1.0f / 3.0f,
                          100000.0f,
                          123456.79f,
                          -0.75f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::nextafter(960.0f, 2000.0f)};
  for (const float x : points) {
    for (const auto kind :
         {engine::PointerEvent::Kind::Press, engine::PointerEvent::Kind::Release}) {
      const std::string line = platform::PlayRecorder::pointerCommand({kind, {x, 1920.0f - x}});
      platform::PlayScript script = platform::parsePlayScript(line);
      ASSERT_FALSE(script.error) << line << ": " << script.error->describe();
      EXPECT_EQ(script.commands[0].x, x) << line;
      EXPECT_EQ(script.commands[0].y, 1920.0f - x) << line;
    }
  }
}

// What a recording writes for a script command it keeps reads back as the same command,
// a '#' in an expected text among them (it would start a comment as it stands).
TEST(PlayRecorder, KeptCommandsReadBackAsTheSame) {
  const char* lines[] = {
      "press -0.5 1e-3",
      "release 1080 0",
      "load Map1Scene additive",
      "load HomeScene",
      "ad watch",
      "ad close",
      "ad network offline",
      "ad fill on",
      "dump tree",
      "dump",
      "expect a.b [1, 2.5, null, {\"c\\u0023\": \"\\u0023\"}]",
  };
  for (const char* line : lines) {
    const platform::PlayScript script = platform::parsePlayScript(line);
    ASSERT_FALSE(script.error) << line;
    const platform::PlayCommand& was = script.commands.at(0);
    // commandText leaves the frame out, so "at 7 " is put in front before parsing again; the
    // fields are then compared one by one, and the frame must be the new 7.
    const std::string text = platform::PlayRecorder::commandText(was);
    const platform::PlayScript again = platform::parsePlayScript("at 7 " + text);
    ASSERT_FALSE(again.error) << text << ": " << again.error->describe();
    const platform::PlayCommand& is = again.commands.at(0);
    EXPECT_EQ(is.atFrame, 7) << text;
    EXPECT_EQ(is.kind, was.kind) << text;
    EXPECT_EQ(is.x, was.x) << text;
    EXPECT_EQ(is.y, was.y) << text;
    EXPECT_EQ(is.scene, was.scene) << text;
    EXPECT_EQ(is.additive, was.additive) << text;
    EXPECT_EQ(is.flag, was.flag) << text;
    EXPECT_EQ(is.tree, was.tree) << text;
    EXPECT_EQ(is.path, was.path) << text;
    EXPECT_EQ(is.expected, was.expected) << text;
  }
  // A "frames" command has no text in a recording, where the "at" of each line already carries the
  // time.
  EXPECT_EQ(platform::PlayRecorder::commandText(platform::parsePlayScript("frames 3").commands[0]),
            "");
}

TEST(PlayRecorder, AFileThatCannotBeOpenedIsSaid) {
  platform::PlayRecorder recorder(tempPath("no/such/folder/x.play"));
  EXPECT_FALSE(recorder.ok());
  recorder.command(1, "ad watch");  // nothing to write to; nothing breaks
}

TEST(PlayRecorder, TheViewersAnswerIsAWatchOrAClose) {
  platform::SimulatedAdNetworkOptions options;
  options.loadLatencySeconds = 0.0;
  for (const bool watch : {true, false}) {
    platform::SimulatedAdNetwork network(options);
    engine::Diagnostics diagnostics;
    auto ad = network.createRewarded("unit");
    ad->load();
    // Load and show take effect only when events are delivered, so each is followed by a delivery;
    // with a latency of 0 no time has to pass.
    network.deliverEvents(0.0, diagnostics);
    ad->show();
    network.deliverEvents(0.0, diagnostics);
    const int shown = network.showingId();
    ASSERT_NE(shown, 0);
    const std::string path = tempPath(watch ? "watch.play" : "close.play");
    platform::PlayRecorder recorder(path);
    recorder.viewer(3, network, shown);
    EXPECT_EQ(readAll(path), "") << "still on screen: nothing to say";
    watch ? network.watchToReward() : network.closeShown();
    // The viewer's answer is worked out from the id that was on screen and the network's state
    // now: nothing while that ad still shows, one line once it has gone. An id of 0 means no ad
    // was showing and writes nothing.
    recorder.viewer(4, network, shown);
    recorder.viewer(5, network, 0);
    EXPECT_EQ(readAll(path), watch ? "at 4 ad watch\n" : "at 4 ad close\n");
    std::remove(path.c_str());
  }
}

// The system calls of a recording, in order; `failAfter` writes succeed, then every write
// fails as on a full disk.
class RecordedCalls final : public platform::FileCalls {
 public:
  std::vector<std::string> calls;
  // A negative value means that writes never fail.
  int failAfter = -1;
  bool failTemp = false;

  int makeTemp(std::string& pattern) override {
    calls.push_back("make the temporary file");
    if (failTemp) {
      errno = EACCES;
      return -1;
    }
    return file_ = FileCalls::makeTemp(pattern);
  }
  int setMode(int fd, mode_t mode) override {
    calls.push_back("set its mode");
    return FileCalls::setMode(fd, mode);
  }
  ssize_t write(int fd, const char* data, std::size_t size) override {
    calls.push_back("write");
    // With failAfter at 2, two writes pass and count it down to 0; the third fails. The decrement
    // then leaves -1, which would switch failing off, so the next line puts it back to 0.
    if (failAfter >= 0 && failAfter-- == 0) {
      failAfter = 0;
      errno = ENOSPC;
      // A full disk takes part of a line before it refuses the rest.
      return size > 1 ? FileCalls::write(fd, data, size / 2) : -1;
    }
    return FileCalls::write(fd, data, size);
  }
  int sync(int fd) override {
    calls.push_back(fd == file_ ? "sync the file" : "sync the folder");
    return FileCalls::sync(fd);
  }
  int close(int fd) override {
    calls.push_back(fd == file_ ? "close the file" : "close the folder");
    if (fd == file_) {
      // The system may give the same descriptor number to the folder opened next. Without this
      // reset, that folder's sync and close would be noted as the file's.
      file_ = -1;
    }
    return FileCalls::close(fd);
  }
  int rename(const std::string& from, const std::string& to) override {
    calls.push_back("rename it over the file");
    return FileCalls::rename(from, to);
  }
  int openFolder(const std::string& folder) override {
    calls.push_back("open the folder");
    return FileCalls::openFolder(folder);
  }
  int unlink(const std::string& path) override {
    calls.push_back("remove the temporary file");
    return FileCalls::unlink(path);
  }

 private:
  int file_ = -1;
};

// The old file stays whole until the recording has a line; then each line is written as it
// comes, and the end makes the file and its name durable.
TEST(PlayRecorder, ReplacesTheOldFileWithItsFirstLineAndSyncsAtTheEnd) {
  const std::string path = tempPath("replaced.play");
  std::ofstream(path) << "the previous recording\n";
  RecordedCalls recorded;
  {
    platform::PlayRecorder recorder(path, recorded);
    ASSERT_TRUE(recorder.ok()) << recorder.error();
    EXPECT_EQ(readAll(path), "the previous recording\n");
    recorder.command(1, "press 1 2");
    EXPECT_EQ(readAll(path), "at 1 press 1 2\n");
    recorder.command(2, "release 1 2");
    EXPECT_TRUE(recorder.finish()) << recorder.error();
  }
  EXPECT_EQ(readAll(path), "at 1 press 1 2\nat 2 release 1 2\n");
  // The first line is written before the rename, so the name never stands for an empty recording.
  // The file is synced before the folder, which holds the new name. The list is compared after the
  // recorder is gone, so it also shows that the destructor does nothing more once finish() has
  // run.
  EXPECT_EQ(recorded.calls,
            (std::vector<std::string>{"make the temporary file", "set its mode", "write",
                                      "rename it over the file", "write", "sync the file",
                                      "close the file", "open the folder", "sync the folder",
                                      "close the folder"}));

  RecordedCalls refused;
  refused.failTemp = true;
  {
    platform::PlayRecorder recorder(path, refused);
    EXPECT_FALSE(recorder.ok());
    // rfind from position 0 matches only at the start, so the system's own reason may follow the
    // text.
    EXPECT_EQ(recorder.error().rfind(path + ": cannot create a temporary file", 0), 0u)
        << recorder.error();
    recorder.command(3, "dump");
  }
  EXPECT_EQ(readAll(path), "at 1 press 1 2\nat 2 release 1 2\n") << "left as it was";
  std::remove(path.c_str());
}

// A write that fails (a full disk) is kept as the error; the file is cut back to its whole
// lines, which still replay, and nothing is written after it.
TEST(PlayRecorder, AFailedWriteIsKeptAndTheFileEndsWithAWholeLine) {
  const std::string path = tempPath("full.play");
  RecordedCalls recorded;
  recorded.failAfter = 2;
  platform::PlayRecorder recorder(path, recorded);
  recorder.command(1, "press 1 2");
  recorder.command(2, "release 1 2");
  EXPECT_TRUE(recorder.ok());
  // Part of this line reaches the file before the error, so the recorder has to cut it off again;
  // otherwise the last line would be broken and the script might not parse.
  recorder.command(3, "press 5 6");
  EXPECT_FALSE(recorder.ok());
  EXPECT_EQ(recorder.error(), path + ": cannot write the recording: No space left on device");
  recorder.command(4, "release 5 6");
  EXPECT_FALSE(recorder.finish());
  EXPECT_EQ(readAll(path), "at 1 press 1 2\nat 2 release 1 2\n");
  EXPECT_FALSE(platform::parsePlayScript(readAll(path)).error);
  std::remove(path.c_str());
}

// Only a regular file is replaced; a device or a FIFO is not opened (a FIFO would wait for a
// reader for ever), and a link is written through to its file.
TEST(PlayRecorder, WhatIsNotARegularFileIsRefusedAndALinkWrittenThrough) {
  const std::string fifo = tempPath("fifo.play");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {std::string("/dev/full"), fifo}) {
    platform::PlayRecorder recorder(path);
    EXPECT_FALSE(recorder.ok()) << path;
    EXPECT_EQ(recorder.error(), path + ": not a regular file; not replaced");
  }
  std::remove(fifo.c_str());

  const std::string file = tempPath("behind.play");
  const std::string link = tempPath("link.play");
  std::ofstream(file) << "old\n";
  ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
  {
    // Renaming a temporary file over the link's own path would replace the link and leave the old
    // file untouched, so the link must be followed to its target first.
    platform::PlayRecorder recorder(link);
    recorder.command(1, "dump");
    EXPECT_TRUE(recorder.finish()) << recorder.error();
  }
  struct stat info {};
  // lstat looks at the link itself; stat would follow it and report the regular file behind it.
  ASSERT_EQ(::lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(readAll(file), "at 1 dump\n");
  std::remove(link.c_str());
  std::remove(file.c_str());
}

}  // namespace
