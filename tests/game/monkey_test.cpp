// The random-play driver: its watch for a hung game, its runs repeating by seed and replaying
// as play scripts, and its faults.

#include "apps/monkey/status_watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/process_run.h"

namespace {

TEST(Monkey, StatusWatchCountsGameTimeWithStatusOneAndNothingRunning) {
  struct Frame {
    // A point in game time, not a duration: frames at 1.0 and 6.0 are five seconds apart.
    double seconds;
    bool statusOne;
    bool runs;
  };
  struct Case {
    const char* name;
    std::vector<Frame> frames;
    bool stuck;
  };
  // The limit is inclusive: 1.0 to 6.0 is stuck, 1.0 to 5.99 is not. After an interruption the
  // count starts at the next idle frame. In the third case that is 4.0, and 8.5 - 4.0 = 4.5 stays
  // under five; counting from 3.0 would give 5.5 and a false alarm.
  const Case cases[] = {
      {"five seconds idle in status 1",
       {{1.0, true, false}, {3.0, true, false}, {6.0, true, false}},
       true},
      {"just under five seconds", {{1.0, true, false}, {5.99, true, false}}, false},
      {"something runs in between",
       {{1.0, true, false}, {3.0, true, true}, {4.0, true, false}, {8.5, true, false}},
       false},
      {"status 0 in between",
       {{1.0, true, false}, {3.0, false, false}, {4.0, true, false}, {9.0, true, false}},
       true},
      {"status 0 all along", {{0.0, false, false}, {100.0, false, false}}, false},
      {"always something running", {{0.0, true, true}, {100.0, true, true}}, false},
  };
  for (const Case& c : cases) {
    app::StatusWatch watch(5.0);
    for (const Frame& f : c.frames) {
      watch.observe(f.seconds, f.statusOne, f.runs);
    }
    // Read once, after the last frame of the case.
    EXPECT_EQ(watch.stuck(), c.stuck) << c.name;
  }
}

// Runs the driver on the shipped resources. Tests that need another folder build their command
// line themselves.
std::string monkey(const std::string& args) {
  return std::string(MERIVANE_MONKEY) + " --resources " + MERIVANE_SOURCE_RESOURCES + " " + args;
}

std::string readAll(const std::string& path) {
  // A file that cannot be opened reads as an empty string. The replay would then get nothing but
  // "dump", and the frame comparison would fail.
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Monkey, ARunRepeatsWithItsSeedAndReplaysAsAPlayScript) {
  // The process id keeps test processes that run side by side from writing the same script.
  const std::string script =
      ::testing::TempDir() + "monkey_" + std::to_string(::getpid()) + ".play";
  // The snapshot interval equals the number of events because the output is parsed below as one
  // JSON document, so it has to hold a single snapshot.
  const std::string args = "--seed 11 --events 3000 --snapshot-every 3000 --print-snapshots";
  const processrun::Outcome first = processrun::run(monkey(args + " --script-out " + script));
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::string commands = readAll(script);
  // Run without --script-out, so the comparison also shows that recording a script leaves the run
  // itself unchanged.
  const processrun::Outcome second = processrun::run(monkey(args));
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(first.out, second.out) << "the same seed, the same run";
  const processrun::Outcome other =
      processrun::run(monkey("--seed 12 --events 3000 "
                             "--snapshot-every 3000 "
                             "--print-snapshots"));
  EXPECT_NE(first.out, other.out) << "another seed, another run";

  // The written commands, played by the headless driver, end in the same game.
  const processrun::Outcome replay =
      processrun::run(std::string(MERIVANE_BINARY) + " --headless --lang ja --resources " +
                          MERIVANE_SOURCE_RESOURCES + " --script -",
                      commands + "dump\n");
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  const nlohmann::json played = nlohmann::json::parse(first.out);
  const nlohmann::json replayed = nlohmann::json::parse(replay.out);
  EXPECT_GT(played["frame"].get<int>(), 3000);
  // Only these keys are compared between the two programs. With "frame" among them, the replay
  // must also take exactly as many frames as the random run.
  for (const char* key : {"frame", "scenes", "game", "save", "ads", "home", "diagnostics"}) {
    EXPECT_EQ(played[key], replayed[key]) << key;
  }
  std::remove(script.c_str());
}

TEST(Monkey, ADiagnosticEndsTheRunAndIsDescribed) {
  // Command 0 means that the fault was there before any random input was played: the broken table
  // is reported as the content loads. Exit code 1 stands for a fault found in the game, 2 for a
  // bad command line.
  const processrun::Outcome run =
      processrun::run(std::string(MERIVANE_MONKEY) + " --seed 3 --events 100 --resources " +
                      MERIVANE_TEST_FIXTURES + "/broken_content");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("merivane-monkey: seed 3, command 0 of 100"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("a diagnostic: CsvFile/ItemList.csv line 3"), std::string::npos)
      << run.err;
}

TEST(Monkey, BadCommandLines) {
  // In order: a missing value, a negative count, a count that is no number, an unsupported
  // language, an unknown option and a folder that does not exist.
  for (const char* args : {"--seed", "--events -1", "--events x", "--lang fr", "--fly",
                           "--resources /nonexistent/folder"}) {
    const processrun::Outcome run = processrun::run(std::string(MERIVANE_MONKEY) + " " + args);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.err.find("usage:"), std::string::npos) << args;
  }
}

}  // namespace
