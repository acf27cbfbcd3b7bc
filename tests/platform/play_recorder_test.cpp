#include "platform/headless/play_recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "engine/diagnostics.h"
#include "platform/headless/play_script.h"

namespace {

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
  recorder.command(9, "");
  EXPECT_EQ(readAll(path).substr(readAll(path).find("at 6")), "at 6 ad watch\nat 9\n");

  platform::PlayScript script = platform::parsePlayScript(readAll(path));
  ASSERT_FALSE(script.error) << script.error->describe();
  ASSERT_EQ(script.commands.size(), 4u);
  EXPECT_EQ(script.commands[1].atFrame, 5) << "both pointer events share frame 5";
  std::remove(path.c_str());
}

TEST(PlayRecorder, PointsReadBackAsTheSameFloats) {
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
    recorder.viewer(4, network, shown);
    recorder.viewer(5, network, 0);
    EXPECT_EQ(readAll(path), watch ? "at 4 ad watch\n" : "at 4 ad close\n");
    std::remove(path.c_str());
  }
}

}  // namespace
