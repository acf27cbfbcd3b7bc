// Runs the merivane executable the way CI and content authors do, and reads its snapshots.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/play_script.h"
#include "platform/posix/durable_file_store.h"
#include "platform/posix/posix_file_system.h"
#include "tests/support/content_copy.h"
#include "tests/support/process_run.h"

namespace {

namespace fs = std::filesystem;

// The runs play the starter game, whose rooms, objects and events these tests name; plays/
// holds the scripts that name no content.
const std::string& starter() {
  return testcontent::starterDir();
}
// The leading space lets this be appended straight after another flag, as in `"--lang en" +
// resourcesFlag()`; callers that put it first are unaffected by the extra blank.
std::string resourcesFlag() {
  return " --resources " + starter();
}

// What one finished run left behind. `dumps` holds the snapshots in the order the script asked for
// them, so `dumps[i]` belongs to the (i+1)th `dump` of the play. An exit code of -1 is only the
// value before a run has filled the struct in.
struct DriverRun {
  int exitCode = -1;
  std::vector<nlohmann::json> dumps;
  std::string err;
};

// Runs the driver to its end and collects everything it printed. `stdinText` matters to runs whose
// flags say `--script -`, which read the play from standard input; runs that name a script file
// leave it out. The exit code is returned rather than checked here, because many tests expect a
// failure.
DriverRun runMerivane(const std::string& args, const std::string& stdinText = "") {
  const processrun::Outcome outcome =
      processrun::run(std::string(MERIVANE_BINARY) + " --headless " + args, stdinText);
  DriverRun run;
  run.exitCode = outcome.exitCode;
  run.err = outcome.err;
  std::istringstream lines(outcome.out);
  std::string line;
  while (std::getline(lines, line)) {
    // Each line of standard output has to be one complete JSON snapshot. `parse` throws on
    // anything else, so a stray message printed to standard output fails the calling test instead
    // of being passed over.
    run.dumps.push_back(nlohmann::json::parse(line));
  }
  return run;
}

// The driver over the real content with `record` stored as the saved game, playing `script`.
DriverRun runFromRecord(const std::string& flags, const std::string& record,
                        const std::string& script) {
  // The process id keeps test processes running side by side apart, and the counter keeps the
  // calls within one process apart, so no two runs share a store or its lock.
  static int records = 0;
  const std::string store = ::testing::TempDir() + "merivane_record_" + std::to_string(::getpid()) +
                            "_" + std::to_string(++records) + ".json";
  // The store is a JSON object whose value is the record's own JSON text held as a string, so
  // `dump` escapes the quotes inside `record`. The stream is a temporary: it is flushed and closed
  // at the end of this statement, before the driver opens the file.
  std::ofstream(store) << nlohmann::json({{"gameSaveData", record}}).dump();
  DriverRun run = runMerivane(
      flags + " --resources " + starter() + " --store " + store + " --script -", script);
  // The result is already in memory, so the store can go now, whether or not the caller's checks
  // pass. The lock file beside it has to be removed separately.
  std::remove(store.c_str());
  std::remove((store + ".lock").c_str());
  return run;
}

TEST(HeadlessDriver, RealContentLoadsTheHomeSceneTwiceWithOneRoot) {
  // `MERIVANE_SOURCE_RESOURCES` must expand to a string literal, since it is joined to the path
  // after it by literal concatenation. The same holds for `MERIVANE_TEST_FIXTURES` wherever a
  // literal follows it without a plus sign.
  DriverRun run = runMerivane(std::string("--strict --lang en --resources ") + starter() +
                              " --script " + MERIVANE_SOURCE_RESOURCES "/../plays/start.play");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // An ASSERT and not an EXPECT, because the lines after the loop index the dumps directly and a
  // shorter vector would be read past its end. The other tests guard their dump counts for the
  // same reason.
  ASSERT_EQ(run.dumps.size(), 2u);
  for (const nlohmann::json& dump : run.dumps) {
    EXPECT_EQ(dump["root"]["count"], 1);
    // A braced list becomes a JSON object only when each element is itself a pair starting with a
    // string. These are two plain strings, so the value is an array, and it compares in order: the
    // surviving scene comes first.
    EXPECT_EQ(dump["scenes"], nlohmann::json({"SurviveSceneLoads", "HomeScene"}));
    EXPECT_GT(dump["tables"]["event"], 0) << "the home screen loads it at its start";
    EXPECT_GT(dump["tables"]["item"], 0);
    EXPECT_GT(dump["tables"]["speak"], 0);
    EXPECT_GT(dump["tables"]["hint"], 0);
    EXPECT_EQ(dump["app"]["targetFrameRate"], 60);
    EXPECT_EQ(dump["app"]["vSyncCount"], 0);
    EXPECT_EQ(dump["app"]["language"], "en");
    EXPECT_TRUE(dump["diagnostics"].empty());
    EXPECT_EQ(dump["save"]["key"], "gameSaveData");
    EXPECT_TRUE(dump["save"]["stored"].is_null());
  }
  EXPECT_EQ(run.dumps[0]["frame"], 1);
  // Traced from the first dump at frame 1: the load takes it to 2, and one second at 60 frames a
  // second takes it to 62.
  EXPECT_EQ(run.dumps[1]["frame"], 62) << "load runs one frame, seconds 1 sixty more";
}

TEST(HeadlessDriver, ScriptFromStandardInput) {
  DriverRun run =
      runMerivane("--script -", "# warm up\nframes 3\n\nseconds 0.5   # thirty frames\ndump\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 1u);
  // Three frames plus half a second at 60 frames a second, 3 + 30 = 33. The comment line, the
  // blank line and the trailing comment after `seconds 0.5` add nothing and are no error.
  EXPECT_EQ(run.dumps[0]["frame"], 33);
}

// A script is checked as a whole before its first frame. Several cases put a good `dump` ahead of
// the bad line, and the run must still print no snapshot, so an error late in a long play costs no
// partial run.
TEST(HeadlessDriver, BadScriptLinesAreNamedAndNothingRuns) {
  struct Case {
    std::string script;
    const char* mentions;
  };
  // 100000 opening brackets and as many closing ones: well-formed JSON, far deeper than the 32
  // levels that `expect` accepts. The refusal therefore has to come from the depth and not from
  // the syntax.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const Case cases[] = {
      {"dump\njump 3\n", "script line 2: unknown command 'jump'"},
      {"frames -1\n", "script line 1: 'frames'"},
      {"frames 2.5\n", "script line 1: 'frames'"},
      {"dump\n\nseconds soon\n", "script line 3: 'seconds'"},
      {"load\n", "script line 1: 'load'"},
      {"dump now\n", "script line 1: 'dump'"},
      {"dump\npress 1e39 960\n", "script line 2: 'press'"},
      {"key\n", "script line 1: 'key' takes one key name"},
      {"key tab\n", "script line 1: 'key' takes one key name"},
      {"key escape enter\n", "script line 1: 'key'"},
      // Numbers that would run for ever (a recording edited with a digit too many).
      {"at 9223372036854775807\n", "script line 1: 'at' takes a frame number, 0 to 5184000"},
      {"at 5184001 dump\n", "script line 1: 'at' takes a frame number"},
      {"frames 9223372036854775807\n", "script line 1: 'frames' takes one whole number"},
      {"dump\nseconds 1e300\n", "script line 2: 'seconds' takes one number of seconds, 0 to"},
      {"seconds 86400.5\n", "script line 1: 'seconds'"},
      {"frames 5184000\ndump\nframes 1\n", "script line 3: the script runs past 5184000 frames"},
      {"seconds 86400\ntap Map1/Desk\n", "script line 2: the script runs past"},
      // A value that printing or comparing would overflow the stack on.
      {"frames 2\nexpect frame " + deep + "\n",
       "script line 2: 'expect frame' takes a value nested at most 32 deep"},
  };
  for (const Case& c : cases) {
    // Failure messages show only the start of the script; the deeply nested case would otherwise
    // print some 200000 characters.
    const std::string shown = c.script.substr(0, 40);
    DriverRun run = runMerivane("--script -", c.script);
    // Exit code 2 stands for input refused before the game runs, be it a script or a command line.
    // Code 3 is used further down for a script that reads well but cannot be carried out.
    EXPECT_EQ(run.exitCode, 2) << shown;
    EXPECT_TRUE(run.dumps.empty()) << shown;
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << shown << " gave " << run.err;
  }
}

TEST(HeadlessDriver, ContentFaultsAreInTheSnapshotAndFailAStrictRun) {
  // The same broken content is run twice. Without `--strict` the faults are reported and the run
  // still succeeds; with it the same faults turn the exit code into 1.
  const std::string fixture = std::string(MERIVANE_TEST_FIXTURES) + "/broken_content";
  DriverRun lenient = runMerivane("--resources " + fixture + " --script -", "dump\n");
  ASSERT_EQ(lenient.exitCode, 0) << lenient.err;
  // `at` throws when there is no dump, which ends the test with a clear failure. The reference
  // points into `lenient`, so that run must outlive it.
  const nlohmann::json& dump = lenient.dumps.at(0);
  EXPECT_EQ(dump["tables"]["item"], 1) << "loading stopped at the bad line";
  // The size is asserted before `[0]` is used: on a const JSON value, `operator[]` requires the
  // element to exist and does not report its absence the way `at` does.
  ASSERT_GE(dump["diagnostics"].size(), 1u);
  EXPECT_EQ(dump["diagnostics"][0]["where"], "CsvFile/ItemList.csv line 3");
  EXPECT_NE(dump["diagnostics"][0]["what"].get<std::string>().find("'two'"), std::string::npos);
  // The fault is expected on standard error too, so somebody running the driver by hand sees it
  // without asking for a snapshot.
  EXPECT_NE(lenient.err.find("CsvFile/ItemList.csv line 3"), std::string::npos);

  DriverRun strict = runMerivane("--strict --resources " + fixture + " --script -", "dump\n");
  EXPECT_EQ(strict.exitCode, 1);
}

TEST(HeadlessDriver, BadCommandLines) {
  // One case for each way a flag can be wrong: a value outside the choices, a missing value, a
  // folder that does not exist, an unknown flag, and a value that is present but empty. All must
  // end in the usage text and exit code 2.
  for (const char* args :
       {"--lang fr", "--script", "--resources /nonexistent/folder", "--fly", "--store ''"}) {
    DriverRun run = runMerivane(args);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.err.find("usage:"), std::string::npos) << args;
  }
}

TEST(HeadlessDriver, EndlessOrHugeScriptsAreRefused) {
  // Reading `/dev/zero` never reaches an end of file, so the reader has to stop at a size limit.
  // Were it to read the whole script first, this run would not finish.
  DriverRun zero = runMerivane("--script /dev/zero");
  EXPECT_EQ(zero.exitCode, 2);
  EXPECT_NE(zero.err.find("cannot read the script '/dev/zero': larger than"), std::string::npos)
      << zero.err;

  const std::string errFile =
      ::testing::TempDir() + "merivane_endless_" + std::to_string(::getpid()) + "_stderr.txt";
  // `yes` writes valid lines without end, so the limit has to hold for a pipe too, where no size
  // can be asked for beforehand. A shell pipeline ends with the status of its last command, so the
  // driver's own exit code comes back; `yes` dies once the pipe has no reader. Standard error goes
  // to a file because `std::system` returns a status only.
  const std::string endless = "yes 'frames 1' | " + std::string(MERIVANE_BINARY) +
                              " --headless --script - > /dev/null 2> " + errFile;
  int status = std::system(endless.c_str());
  std::ifstream errStream(errFile);
  // The empty braces make a default stream iterator, which marks the end of the stream, so the
  // string takes the file's whole content.
  std::string err(std::istreambuf_iterator<char>(errStream), {});
  std::remove(errFile.c_str());
  // `WEXITSTATUS` means something only for a process that exited by itself, so a death by signal
  // has to be ruled out first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(err.find("cannot read the script '-': larger than"), std::string::npos) << err;
}

TEST(HeadlessDriver, ASecondGameOnTheStoreDoesNotStartAndTouchesNothing) {
  const std::string store =
      ::testing::TempDir() + "merivane_locked_" + std::to_string(::getpid()) + ".json";
  // A store whose saved game cannot be read as a record. A game that really started on it would
  // move the record aside to the `.unreadable` name checked at the end, so the untouched text
  // shows that the second run stopped before loading.
  const std::string text = R"({"gameSaveData":"not a record"})";
  std::ofstream(store) << text;
  {
    // The test process itself plays the first game: this object holds the store's lock until the
    // block ends. The second run has to happen inside the block, or it would find the store free.
    platform::DurableFileStore running(store);
    // Confirms that this process got the lock; otherwise the refusal below could be due to
    // something else holding it.
    ASSERT_FALSE(running.inUse());
    // A write of the running game under way.
    const std::string temp = store + ".tmp.a1B2c3";
    // A second game that tidied up leftover temporary files before looking at the lock would
    // delete this one, and with it a write still in progress. It must survive with its one
    // character in place.
    std::ofstream(temp) << "{";
    DriverRun second = runMerivane("--store " + store, "");
    // Code 4 is kept for a store already in use, so a caller can tell it from a bad command line,
    // which gives 2.
    EXPECT_EQ(second.exitCode, 4);
    EXPECT_NE(second.err.find(store + ": another running game holds this store"), std::string::npos)
        << second.err;
    EXPECT_TRUE(second.dumps.empty());
    std::ifstream kept(temp);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{");
    std::remove(temp.c_str());
  }
  // The running game's file is as it left it: no record moved aside, nothing written.
  std::ifstream after(store);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), text);
  // A stream opened on a path that does not exist is not `good`, so this checks that no record was
  // moved aside.
  EXPECT_FALSE(std::ifstream(store + ".unreadable").good());
  std::remove(store.c_str());
  std::remove((store + ".lock").c_str());
}

// A lock that cannot be taken (a folder in its place) does not let two games share the store
// unlocked: the run says so, plays the whole game, and every save point is refused, so the
// store's file is as it was.
TEST(HeadlessDriver, AStoreWhoseLockCannotBeTakenPlaysWithoutSaving) {
  const std::string store =
      ::testing::TempDir() + "merivane_no_lock_" + std::to_string(::getpid()) + ".json";
  std::ofstream(store) << "{}";
  // Opening a folder as a lock file fails with the system's own error, whose text, "Is a
  // directory", is expected in the message below. This forces the failure without depending on
  // permissions, which do not hold back a test run as root.
  fs::create_directory(store + ".lock");
  DriverRun run = runMerivane(resourcesFlag() + " --store " + store + " --script " +
                              MERIVANE_TEST_FIXTURES "/starter_plays/full_game.play");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find(store + ".lock: cannot take the store's lock: Is a directory; the game "
                                 "plays without saving"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("could not write the saved game: " + store + ": not written"),
            std::string::npos)
      << run.err;
  ASSERT_FALSE(run.dumps.empty());
  // The snapshot's stored record is filled in although the file on disk still reads `{}`. Saves
  // keep working within the run, and only the file is left alone.
  EXPECT_FALSE(run.dumps.back()["save"]["stored"].is_null()) << "the run keeps its progress";
  std::ifstream kept(store);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{}");
  fs::remove(store + ".lock");
  fs::remove(store);
}

TEST(HeadlessDriver, ContentFilesThatAreNotReadAreNamed) {
  const fs::path content = ::testing::TempDir() + "merivane_content_" + std::to_string(::getpid());
  // Process ids come round again, so a folder left by an earlier, interrupted run may already have
  // this name. It is cleared before the copy.
  fs::remove_all(content);
  fs::copy(starter(), content, fs::copy_options::recursive);
  // A FIFO would hang a plain open for ever; a sparse table is far over the size limit.
  fs::remove(content / "CsvFile" / "ItemList.csv");
  // The table's name now belongs to a pipe nobody writes to. A loader that opened it without first
  // looking at the file's type would wait here and the test would never end.
  ASSERT_EQ(::mkfifo((content / "CsvFile" / "ItemList.csv").c_str(), 0600), 0);
  // One byte over the limit, the smallest size that must be refused. Growing a file this way
  // leaves a hole instead of writing data, so the test stays quick and needs hardly any disk
  // space.
  fs::resize_file(content / "CsvFile" / "HintList.csv", platform::kMaxFileBytes + 1);

  DriverRun run = runMerivane("--resources " + content.string() + " --script -", "dump\n");
  // Skipped tables are diagnostics, not failures, without `--strict`: the run still succeeds and
  // the snapshot carries the reasons.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 1u);
  // Matches the place exactly but the reason only in part, so the wording around the key phrase,
  // such as the actual size limit, may change without breaking the test.
  auto said = [&](const std::string& where, const std::string& what) {
    for (const nlohmann::json& d : run.dumps[0]["diagnostics"]) {
      if (d["where"] == where && d["what"].get<std::string>().find(what) != std::string::npos) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(said("CsvFile/ItemList.csv", "not a regular file; not read")) << run.err;
  EXPECT_TRUE(said("CsvFile/HintList.csv", "larger than")) << run.err;
  fs::remove_all(content);
}

}  // namespace

namespace {

TEST(HeadlessDriver, TapsAndClicksReachTheirHandlers) {
  const std::string fixture = std::string(MERIVANE_TEST_FIXTURES) + "/tap_click";
  // Traced in frames: `frames 2` ends at 2, the tap presses in frame 3 and releases in frame 4,
  // the click presses in 5 and releases in 6. The entry for a tap carries its press frame and the
  // entry for a click its release frame, hence 3 and 6 below.
  DriverRun run = runMerivane("--resources " + fixture + " --script -",
                              "frames 2\ndump\ntap Room/Drawer\nclick Canvas/SoundButton\n"
                              "press 540 1700\nrelease 540 1700\ndump tree\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 2u);
  const nlohmann::json& after = run.dumps[1];
  const nlohmann::json& input = after["input"];
  // Two entries, although the script also presses and releases at 540 1700: a bare press that
  // reaches no handler leaves nothing in the list.
  ASSERT_EQ(input.size(), 2u) << input.dump();
  EXPECT_EQ(input[0]["tap"], "Room/Drawer");
  EXPECT_EQ(input[0]["frame"], 3);
  EXPECT_EQ(input[1]["click"], "Canvas/SoundButton");
  EXPECT_EQ(input[1]["handlers"], nlohmann::json({"Audio.playMenuSe"}));
  EXPECT_EQ(input[1]["frame"], 6) << "a click fires on the release";
  // The sound is searched for and not expected at a fixed position, since other audio events may
  // stand around it. The frame has to be 6, the click's release, which ties the sound to that
  // click.
  bool menuPlayed = false;
  for (const nlohmann::json& event : after["audio"]["events"]) {
    menuPlayed |= event["event"] == "play" && event["frame"] == 6 && event["index"] == 7;
  }
  EXPECT_TRUE(menuPlayed) << after["audio"].dump();
  ASSERT_EQ(after["tree"].size(), 1u);
  EXPECT_EQ(after["tree"][0]["scene"], "HomeScene");
  EXPECT_EQ(after["tree"][0]["objects"][1]["components"], nlohmann::json({"Camera"}));
}

TEST(HeadlessDriver, TapsThatCannotLandStopTheRun) {
  const std::string fixture = std::string(MERIVANE_TEST_FIXTURES) + "/tap_click";
  struct Case {
    const char* script;
    const char* mentions;
  };
  // Each case names an object that exists in a way the command cannot use, or not at all:
  // inactive, missing, without an enabled collider, or outside the UI. The last one clicks a label
  // inside a button and has to succeed, since the click counts for the button around it.
  const Case cases[] = {
      {"tap Room/Vase\n", "script line 1: tap Room/Vase: the object is not active"},
      {"frames 1\ntap Room/Shelf\n", "script line 2: tap Room/Shelf"},
      {"tap Room/Nothing\n", "no object at this path"},
      {"tap Canvas\n", "no enabled collider"},
      {"click Room/Drawer\n", "not a UI element"},
      {"click Canvas/SoundButton/Label\n", ""},
  };
  for (const Case& c : cases) {
    DriverRun run = runMerivane("--resources " + fixture + " --script -", c.script);
    // A case that names no message is the one expected to run through; it is checked for success
    // here and must skip the failure checks below.
    if (std::string(c.mentions).empty()) {
      EXPECT_EQ(run.exitCode, 0) << c.script << run.err;
      continue;
    }
    // Code 3 marks a script that was well formed but could not be carried out. Whether an object
    // can be tapped depends on the scene at that moment, so it cannot be found out while the
    // script is read.
    EXPECT_EQ(run.exitCode, 3) << c.script;
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.script << " gave " << run.err;
  }
}

TEST(HeadlessDriver, TheMenusPlayGoesThroughInfoTheEndingAndTheInterstitial) {
  DriverRun run = runMerivane(std::string("--lang en --resources ") + starter() + " --script " +
                              MERIVANE_SOURCE_RESOURCES "/../plays/menus.play");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The dumps follow the play: home, info with the sound off, info with sound and help on, home
  // again, the ending, home with the advertisement up, and home after it is closed. The indices
  // below rely on that order, so a `dump` added to the play shifts them all.
  ASSERT_EQ(run.dumps.size(), 7u);
  const auto& d = run.dumps;
  EXPECT_EQ(d[0]["home"]["newGameText"], "NEW GAME");
  EXPECT_EQ(d[0]["home"]["continueShown"], false);
  EXPECT_EQ(d[0]["placements"]["banner"], true);
  EXPECT_EQ(d[0]["ads"]["initialized"], true);
  EXPECT_EQ(d[1]["info"]["soundText"], "SOUND OFF");
  EXPECT_EQ(d[1]["info"]["soundColor"], nlohmann::json({1.0, 0.0, 0.0, 1.0}));
  EXPECT_EQ(d[2]["info"]["soundText"], "SOUND ON");
  EXPECT_EQ(d[2]["info"]["helpShown"], true);
  EXPECT_EQ(d[2]["addressesOpened"],
            nlohmann::json({"mailto:contact@example.com?subject=MerivaneAndroid&body="}));
  // Paired with the check on dump 5: coming home from the info screen shows no interstitial,
  // coming home from the ending does. Testing only one of them would miss an advertisement shown
  // on every return.
  EXPECT_TRUE(d[3]["ads"]["showing"].is_null()) << "back from info: no interstitial";
  EXPECT_TRUE(d[3]["info"].is_null());
  EXPECT_EQ(d[4]["ending"]["arrangement"], "normal");
  EXPECT_EQ(d[4]["ending"]["shown"], nlohmann::json({"myusagi1", "lastText1", "mykame1"}));
  EXPECT_EQ(d[4]["placements"]["interstitial"]["loaded"], true);
  EXPECT_EQ(d[5]["addressesOpened"].back(), "https://store.example.com/apps/merivane");
  EXPECT_EQ(d[5]["scenes"].back(), "HomeScene");
  EXPECT_FALSE(d[5]["ads"]["showing"].is_null()) << "the ending's home button shows it";
  // The flag is down once the advertisement has been put on screen, so the next arrival at home
  // does not show it again on the same request.
  EXPECT_EQ(d[5]["root"]["interstitialFlag"], false);
  EXPECT_TRUE(d[6]["ads"]["showing"].is_null()) << "closed by the viewer";
}

TEST(HeadlessDriver, AStoredRecordWithTrueFlagLeadsToTheTrueEnding) {
  // The script continues the saved game and then loads the ending directly. The `trueFlag` of the
  // record is thus what selects the arrangement, without playing any room. Continuing comes first
  // because that is the step that takes the record over, as `loadGameFlag` confirms at the end.
  DriverRun run = runFromRecord(
      "--lang ja",
      R"({"startMapNo":16,"nowBgmNo":2,"clearFlag":1,"trueFlag":1,"eventSaveList":[],)"
      R"("itemSaveList":[]})",
      "frames 1\nclick HomeCanvas/ContinueBtn\nseconds 1.5\nload EndScene\nframes 1\ndump\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 1u);
  const nlohmann::json& ending = run.dumps[0]["ending"];
  EXPECT_EQ(ending["arrangement"], "true");
  EXPECT_EQ(ending["shown"],
            nlohmann::json({"myusagi2", "myusagi3", "lastText2", "myneko", "mykame2"}));
  EXPECT_EQ(ending["reviewText"], "レビューを書く");
  EXPECT_EQ(run.dumps[0]["root"]["loadGameFlag"], true);
}

TEST(HeadlessDriver, AdFlagsAndViewerCommands) {
  const std::string resources = std::string("--resources ") + starter();
  // Offline, no fill and zero latency together: the banner's request has already failed by the
  // second frame, so the first dump can show the failed state without waiting.
  DriverRun offline =
      runMerivane(resources + " --ads offline --ad-fill off --ad-latency 0 --script -",
                  "frames 2\ndump\nad network online\nad fill on\ndump\n");
  ASSERT_EQ(offline.exitCode, 0) << offline.err;
  ASSERT_EQ(offline.dumps.size(), 2u);
  const nlohmann::json& ads = offline.dumps[0]["ads"];
  EXPECT_EQ(ads["online"], false);
  EXPECT_EQ(ads["fill"], false);
  EXPECT_EQ(ads["latency"], 0.0);
  EXPECT_EQ(ads["advertisements"][0]["format"], "banner");
  EXPECT_EQ(ads["advertisements"][0]["state"], "failedToLoad");
  // The second dump shows the switches thrown by the script, so the flags on the command line set
  // only the starting state and a play can change it midway.
  EXPECT_EQ(offline.dumps[1]["ads"]["online"], true);
  EXPECT_EQ(offline.dumps[1]["ads"]["fill"], true);

  struct Case {
    const char* args;
    const char* script;
    int exitCode;
    const char* mentions;
  };
  // The exit code tells when a fault is found. `ad watch` with nothing on screen is a sound
  // command at the wrong moment and gives 3; an unknown word after `ad`, or a bad flag value, is
  // refused up front with 2. A latency of 0 is accepted above, while -1 is refused here.
  const Case cases[] = {
      {"", "ad watch\n", 3, "script line 1: ad watch: no advertisement is on screen"},
      {"", "frames 1\nad close\n", 3, "script line 2: ad close"},
      {"", "ad dance\n", 2, "script line 1: 'ad' takes"},
      {"", "ad network maybe\n", 2, "script line 1"},
      {"--ads sometimes", "", 2, "--ads takes online or offline"},
      {"--ad-fill yes", "", 2, "--ad-fill takes on or off"},
      {"--ad-latency -1", "", 2, "--ad-latency takes"},
      {"--ad-latency x", "", 2, "--ad-latency takes"},
  };
  for (const Case& c : cases) {
    DriverRun run = runMerivane(resources + " " + c.args + " --script -", c.script);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << c.script;
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.args << c.script << run.err;
  }
}

}  // namespace

namespace {

// The real content played from the home screen to the ending and back.
TEST(HeadlessDriver, AWholeGameFromHomeToTheEndingAndBack) {
  DriverRun run =
      runMerivane(std::string("--strict --lang ja --resources ") + starter() + " --script " +
                  MERIVANE_TEST_FIXTURES "/starter_plays/full_game.play");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Ten dumps, each taken at a milestone of the play, and the checks below go through them by
  // index. The play and this test have to be changed together.
  ASSERT_EQ(run.dumps.size(), 10u);
  const auto scenes = [&](size_t i) { return run.dumps[i]["scenes"]; };
  const nlohmann::json inGame = {"SurviveSceneLoads", "GameScene", "Map1Scene"};
  const nlohmann::json atHome = {"SurviveSceneLoads", "HomeScene"};
  // Looks at the last input only, so it tells what the most recent tap or click before that dump
  // set off.
  auto lastHandlers = [&](size_t i) { return run.dumps[i]["input"].back()["handlers"]; };

  // The desk's line was read and the chained row stepped up to the desk.
  const nlohmann::json& desk = run.dumps[0]["game"];
  EXPECT_EQ(desk["nowPersonFlag"], true);
  EXPECT_EQ(desk["nowPersonNo"], 1);
  EXPECT_EQ(desk["camera"], nlohmann::json({8, 1}));
  EXPECT_EQ(desk["backButton"], true) << "shown in a person view, even on map 1";
  // The note's two lines were read and the overlay is gone.
  EXPECT_EQ(scenes(1), inGame);
  EXPECT_EQ(run.dumps[1]["game"]["gameStatus"], 0);
  EXPECT_EQ(lastHandlers(1), nlohmann::json({"MessageCanvas.onTouchBack"}));
  // The hint came with the reward and was closed.
  EXPECT_EQ(scenes(2), inGame);
  EXPECT_EQ(run.dumps[2]["input"][2]["click"], "HintCanvas/TapArea");
  EXPECT_TRUE(run.dumps[2]["save"]["stored"].is_null()) << "no save point yet";
  // Picking up the key is a save point; the back button left the desk for the room.
  EXPECT_EQ(run.dumps[3]["game"]["items"], nlohmann::json({1}));
  // The saved record as exact text. It is compared as a string, so the order of the keys, the
  // order of the events and the missing spaces all count. Each pair is an event number and its
  // state; events keep this order in later saves, which the index used for the study below relies
  // on.
  const std::string saved =
      R"({"startMapNo":1,"nowBgmNo":1,"clearFlag":0,"trueFlag":0,)"
      R"("eventSaveList":[[1,1],[2,2],[3,0],[4,0],[8,1],[223,1],[63,0],[64,0],[65,0],[203,0],)"
      R"([68,0],[69,0],[218,2],[14,0],[15,0],[16,0],[17,0],[60,0],[71,0]],"itemSaveList":[1]})";
  EXPECT_EQ(run.dumps[3]["save"]["stored"], saved);
  EXPECT_EQ(run.dumps[3]["game"]["nowPersonFlag"], false);
  EXPECT_EQ(run.dumps[3]["game"]["backButton"], false) << "the map view of map 1 has none";
  // Home again, with the interstitial on screen.
  EXPECT_EQ(scenes(4), atHome);
  // The advertisements are searched by format and state, as the banner is in the same list and the
  // order is of no interest here.
  bool interstitialShowing = false;
  for (const nlohmann::json& ad : run.dumps[4]["ads"]["advertisements"]) {
    interstitialShowing |= ad["format"] == "interstitial" && ad["state"] == "showing";
  }
  EXPECT_TRUE(interstitialShowing) << run.dumps[4]["ads"].dump();
  // Continue restores the states and the carried key.
  EXPECT_EQ(scenes(5), inGame);
  // The running game's events after Continue must equal the list that was saved, element by
  // element and in the same order, so a state lost or moved by loading shows up here.
  EXPECT_EQ(run.dumps[5]["game"]["events"], nlohmann::json::parse(saved)["eventSaveList"]);
  EXPECT_EQ(run.dumps[5]["game"]["items"], nlohmann::json({1}));
  // The key opened the door (a save point); the open door led to the study, and the move is
  // a save point holding the new map.
  const nlohmann::json inStudy = {"SurviveSceneLoads", "GameScene", "Map2Scene"};
  EXPECT_EQ(scenes(6), inStudy);
  EXPECT_EQ(run.dumps[6]["game"]["backButton"], true);
  // The stored value is a JSON string that itself contains JSON, so it has to be taken out as text
  // and parsed a second time before its fields can be read.
  const nlohmann::json atStudy =
      nlohmann::json::parse(run.dumps[6]["save"]["stored"].get<std::string>());
  EXPECT_EQ(atStudy["startMapNo"], 2);
  // Index 2 is the third pair of the saved order above, event 3. It was `[3,0]` when the key was
  // picked up and is `[3,1]` now that the key has opened the door.
  EXPECT_EQ(atStudy["eventSaveList"][2], nlohmann::json({3, 1}));
  // The lamps set to the painting's colours ran the reward: the door opened, the lamps stopped,
  // and the game was saved.
  const nlohmann::json solved =
      nlohmann::json::parse(run.dumps[7]["save"]["stored"].get<std::string>());
  // Compared with the record saved at the key, event 3 went from 0 to 1, events 63, 64, 65 and 203
  // from 0 to 4, and event 68 from 0 to 1. All other pairs are unchanged, so a reward that touched
  // an event it should not would fail here.
  const nlohmann::json expectStates = nlohmann::json::parse(
      "[[1,1],[2,2],[3,1],[4,0],[8,1],[223,1],[63,4],[64,4],[65,4],[203,4],[68,1],[69,0],[218,2],"
      "[14,0],[15,0],[16,0],[17,0],[60,0],[71,0]]");
  EXPECT_EQ(solved["eventSaveList"], expectStates);
  // The stored record and the live game must agree at a save point; a difference would mean the
  // save was taken before the last change was made.
  EXPECT_EQ(run.dumps[7]["game"]["events"], expectStates);
  // The open door cleared the game; without the clover, the normal ending.
  EXPECT_EQ(scenes(8), nlohmann::json({"SurviveSceneLoads", "EndScene"}));
  EXPECT_EQ(run.dumps[8]["ending"]["arrangement"], "normal");
  EXPECT_EQ(nlohmann::json::parse(run.dumps[8]["save"]["stored"].get<std::string>())["clearFlag"],
            1)
      << "the clearing sequence stores the flag before the ending";
  // The first room's start event began music 1; the clearing sequence crossed to music 2.
  auto playing = [&](size_t i) {
    // The clips of all sources that are playing. A source may have no clip, and turning that null
    // into a string would throw, so the type is tested first. Comparing the whole list also proves
    // that nothing else sounds, for example that music 1 has stopped once music 2 plays.
    std::vector<std::string> clips;
    for (const nlohmann::json& source : run.dumps[i]["audio"]["sources"]) {
      if (source["playing"] == true && source["clip"].is_string()) {
        clips.push_back(source["clip"]);
      }
    }
    return clips;
  };
  EXPECT_EQ(playing(0), std::vector<std::string>{"MusicFile/Bgm/ha_bgm1"});
  EXPECT_EQ(playing(8), std::vector<std::string>{"MusicFile/Bgm/ha_bgm2"});
  EXPECT_EQ(scenes(9), atHome);
  // `--strict` already turns diagnostics into a failing exit code; this loop shows their text and
  // the dump they first appear in.
  for (const nlohmann::json& dump : run.dumps) {
    EXPECT_TRUE(dump["diagnostics"].empty()) << dump["diagnostics"].dump();
  }
}

}  // namespace

namespace {

// The optional way through the real content, played from a new game.
TEST(HeadlessDriver, TheWholeWayToTheTrueEnding) {
  DriverRun run =
      runMerivane(std::string("--strict --lang ja --resources ") + starter() + " --script " +
                  MERIVANE_TEST_FIXTURES "/starter_plays/true_ending.play");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The play dumps once, at its end. With `--strict`, a tap or click on the way that cannot land
  // or a content fault would already have shown in the exit code.
  ASSERT_EQ(run.dumps.size(), 1u);
  EXPECT_EQ(run.dumps[0]["scenes"], nlohmann::json({"SurviveSceneLoads", "EndScene"}));
  EXPECT_EQ(run.dumps[0]["ending"]["arrangement"], "true");
  EXPECT_TRUE(run.dumps[0]["diagnostics"].empty()) << run.dumps[0]["diagnostics"].dump();
}

TEST(HeadlessDriver, AKeyOfTheMusicBoxThatChainsToItselfStopsAndTheGameGoesOn) {
  // One field of the shipped table: event 16 state 1 (line 45) chains, and its after-step
  // leaves it where it is. Each answer adds a 2 to the tune, so the chain goes on while the
  // buffer changes and stops once it holds six 2s; the tune played up to its last note is
  // then not the right one, and the game goes on without the clover's message.
  testcontent::ContentCopy content;
  content.replaceLine("CsvFile/EventList.csv", "16,1,",
                      "16,1,6,2,0,0.0,0.0,0,0,True,False,False,0,False,0,0,False,True,False,"
                      "False,False,9,0,0,chains\n");
  std::ifstream in(MERIVANE_TEST_FIXTURES "/starter_plays/true_ending.play");
  std::string play;
  // Copies the shipped play up to and including the tune's last note. The tune is 1 2 3 3 2 1, so
  // Key1 comes twice: at the first one no Key2 has been copied yet and the loop goes on, at the
  // second one it has, and the loop stops. The line is added before the test, so the last note
  // itself is kept.
  for (std::string line; play.size() < 100000 && std::getline(in, line);) {
    play += line + "\n";
    if (line == "tap Map1/Key1" && play.find("tap Map1/Key2") != std::string::npos) {
      break;  // the tune's last note
    }
  }
  content.write("tune.play", play + "seconds 2\ndump\n");
  DriverRun run = runMerivane("--lang ja --resources " + content.dir() + " --script " +
                              content.dir() + "/tune.play");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 1u);
  const nlohmann::json& diagnostics = run.dumps[0]["diagnostics"];
  ASSERT_EQ(diagnostics.size(), 2u) << "the tune presses key 2 twice: " << diagnostics.dump();
  for (const nlohmann::json& d : diagnostics) {
    EXPECT_EQ(d["where"], "CsvFile/EventList.csv line 45");
    EXPECT_NE(d["what"].get<std::string>().find("event 16 state 1"), std::string::npos);
    EXPECT_NE(d["what"].get<std::string>().find("with nothing changed since"), std::string::npos);
  }
  const nlohmann::json& game = run.dumps[0]["game"];
  EXPECT_EQ(game["gameStatus"], 0) << "the game goes on";
  // Traced through the six-digit buffer: 1, then 2, whose chain fills it to 222222; 3 and 3 make
  // 222233; the second 2 fills it to 222222 again; the last 1 pushes one 2 out and leaves 222221.
  EXPECT_EQ(game["countEventStr"], "222221") << "the second press filled the buffer again";
  EXPECT_EQ(run.dumps[0]["scenes"].dump().find("MessageScene"), std::string::npos)
      << "no clover: " << run.dumps[0]["scenes"].dump();
}

TEST(HeadlessDriver, MissingSoundsAreReportedOncePerPath) {
  // The event effects' folder and the first music removed, a folder in a menu effect's place.
  testcontent::ContentCopy content;
  const std::filesystem::path dir = content.dir();
  std::filesystem::remove_all(dir / "MusicFile/EventSe");
  std::filesystem::remove(dir / "MusicFile/Bgm/ha_bgm1.ogg");
  std::filesystem::remove(dir / "MusicFile/MenuSe/menu3.wav");
  // A folder with the sound's file name: the path exists, so a check for existence alone would
  // take it for a sound. It must be told apart from a missing file, and the message says so.
  std::filesystem::create_directory(dir / "MusicFile/MenuSe/menu3.wav");
  DriverRun run = runMerivane("--lang ja --resources " + content.dir() + " --script " +
                              std::string(MERIVANE_TEST_FIXTURES "/starter_plays/full_game.play"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::map<std::string, std::string> reported;
  for (const nlohmann::json& d : run.dumps.back()["diagnostics"]) {
    const std::string where = d["where"];
    // `emplace` leaves the map alone and returns false when the place is already there, so a
    // second report of the same sound is caught here even when its text differs.
    EXPECT_TRUE(reported.emplace(where, d["what"]).second) << "twice: " << where;
    // `rfind` with position 0 can only match at the very start, which makes this a test for the
    // prefix. Anything outside the sound folder would be damage this test did not cause.
    EXPECT_EQ(where.rfind("MusicFile/", 0), 0u) << "nothing else is wrong: " << where;
  }
  // Asserted before the lookup, since `operator[]` on a map adds an empty entry for a missing key
  // and the message check would then fail for a misleading reason.
  ASSERT_TRUE(reported.count("MusicFile/Bgm/ha_bgm1")) << run.err;
  EXPECT_NE(reported["MusicFile/Bgm/ha_bgm1"].find("MusicFile/Bgm/ha_bgm1.ogg not found"),
            std::string::npos);
  ASSERT_TRUE(reported.count("MusicFile/MenuSe/menu3"));
  EXPECT_NE(reported["MusicFile/MenuSe/menu3"].find("menu3.wav a folder, not a file"),
            std::string::npos);
  for (const char* effect : {"MusicFile/EventSe/e_se1", "MusicFile/EventSe/e_se2"}) {
    EXPECT_TRUE(reported.count(effect)) << effect;
  }
  // Stderr has each of them once too.
  EXPECT_EQ(run.err.find("MusicFile/Bgm/ha_bgm1:"), run.err.rfind("MusicFile/Bgm/ha_bgm1:"));
}

TEST(HeadlessDriver, ABadItemPictureIsReportedWhenTheGameScreenLoadsIt) {
  // `picture` damages the file it is given and `says` is a part of the reason expected for it. The
  // lambdas capture nothing, which is what lets them convert to a plain function pointer.
  struct Case {
    const char* name;
    void (*picture)(const std::filesystem::path& file);
    const char* says;
  };
  const Case cases[] = {
      {"truncated",
       [](const std::filesystem::path& file) {
         // Half of the file remains, so it still begins as a real image and the fault can only be
         // found while reading further in.
         std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
       },
       "cut off"},
      {"missing", [](const std::filesystem::path& file) { std::filesystem::remove(file); },
       "not found"},
      {"a folder",
       [](const std::filesystem::path& file) {
         std::filesystem::remove(file);
         std::filesystem::create_directory(file);
       },
       "not a regular file"},
      {"not an image",
       [](const std::filesystem::path& file) { std::ofstream(file, std::ios::trunc) << "hello"; },
       "not a PNG image"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so the damage of one does not carry over to the next.
    testcontent::ContentCopy content;
    c.picture(std::filesystem::path(content.dir()) / "Sprite/ItemSpriteAtlas.png");
    // A new game has to be started and given three seconds, because the item picture is loaded
    // with the game screen and a dump taken at home would not have the fault.
    DriverRun run = runMerivane("--resources " + content.dir() + " --script -",
                                "frames 2\nclick HomeCanvas/NewGameBtn\nseconds 3\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << c.name << run.err;
    const nlohmann::json& diagnostics = run.dumps.at(0)["diagnostics"];
    // Exactly one diagnostic: a bad picture must not set off further reports, and it must not be
    // reported again on each frame.
    ASSERT_EQ(diagnostics.size(), 1u) << c.name << diagnostics.dump();
    EXPECT_EQ(diagnostics[0]["where"], "Sprite/ItemSpriteAtlas.png") << c.name;
    EXPECT_NE(diagnostics[0]["what"].get<std::string>().find(c.says), std::string::npos)
        << c.name << diagnostics.dump();
    EXPECT_FALSE(run.dumps[0]["game"].is_null()) << c.name << ": the game goes on";
  }
}

TEST(HeadlessDriver, TheMusicBoxTuneBringsOutTheClover) {
  // The desk's line read, the key not yet found. A wrong start slides out of the last six
  // digits.
  DriverRun run = runFromRecord("--strict",
                                R"({"startMapNo":1,"nowBgmNo":1,"clearFlag":0,"trueFlag":0,)"
                                R"("eventSaveList":[[8,1]],"itemSaveList":[]})",
                                "frames 2\nclick HomeCanvas/ContinueBtn\nseconds 3\n"
                                "tap Map1/DeskSpot\nseconds 1\ndump\n"
                                "tap Map1/MusicBox\nseconds 1\n"
                                "tap Map1/Key3\ntap Map1/Key3\ntap Map1/Key1\ntap Map1/Key2\n"
                                "tap Map1/Key3\ntap Map1/Key3\ntap Map1/Key2\ndump\n"
                                "tap Map1/Key1\nseconds 1\ndump\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 3u);
  // The state of one event in a dump, found by its number since its position in the list is not
  // fixed for this record. The -1 for an event that is not listed equals none of the expected
  // states, so a missing event fails the check.
  auto state = [&](size_t i, int eventNo) {
    for (const nlohmann::json& pair : run.dumps[i]["game"]["events"]) {
      if (pair[0] == eventNo) {
        return pair[1].get<int>();
      }
    }
    return -1;
  };
  EXPECT_EQ(state(0, 15), 0) << "the keys wait under the lid";
  EXPECT_EQ(run.dumps[1]["game"]["countEventStr"], "312332");
  // Just before the last key the clover's event is still at 2. Together with the 3 after it, this
  // shows that the sixth right digit brought the change and no earlier one.
  EXPECT_EQ(state(1, 218), 2) << "not yet";
  // The sixth right digit: the tune plays, the clover is out (saved), and its line shows.
  EXPECT_EQ(run.dumps[2]["game"]["countEventStr"], "123321");
  EXPECT_EQ(state(2, 218), 3);
  EXPECT_EQ(state(2, 14), 2);
  const nlohmann::json saved =
      nlohmann::json::parse(run.dumps[2]["save"]["stored"].get<std::string>());
  // Searches the compact text for the pair, so the check does not depend on where event 218 stands
  // in the saved list.
  EXPECT_NE(saved["eventSaveList"].dump().find("[218,3]"), std::string::npos) << saved.dump();
  EXPECT_EQ(run.dumps[2]["overlay"]["kind"], "message");
  for (const nlohmann::json& dump : run.dumps) {
    EXPECT_TRUE(dump["diagnostics"].empty()) << dump["diagnostics"].dump();
  }
}

TEST(HeadlessDriver, TheCloverInTheStudyLeadsToTheTrueEnding) {
  // Saved on entering the study, after the music box's tune brought out the clover.
  DriverRun run =
      runFromRecord("--strict",
                    R"({"startMapNo":2,"nowBgmNo":0,"clearFlag":0,"trueFlag":0,)"
                    R"("eventSaveList":[[1,1],[2,2],[3,1],[4,0],[8,1],[218,3]],"itemSaveList":[]})",
                    "frames 2\nclick HomeCanvas/ContinueBtn\nseconds 3\n"
                    "tap Map2/Clover\nseconds 2\nclick MessageCanvas/TapArea\n"
                    "seconds 2\nclick MessageCanvas/TapArea\nseconds 1\ndump\n"
                    "tap Map2/Lamp1\ntap Map2/Lamp1\ntap Map2/Lamp3\nseconds 1\n"
                    "dump\ntap Map2/Door\nseconds 5\ndump\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 3u);
  // The clover's action set the flag in memory and its line was read; the clover is gone.
  const nlohmann::json found =
      nlohmann::json::parse(run.dumps[0]["save"]["record"].get<std::string>());
  EXPECT_EQ(found["trueFlag"], 1);
  EXPECT_EQ(nlohmann::json::parse(run.dumps[0]["save"]["stored"].get<std::string>())["trueFlag"], 0)
      << "the flag waits for the next save point";
  EXPECT_NE(run.dumps[0]["game"]["events"].dump().find("[218,5]"), std::string::npos)
      << "the clover is picked up";
  // Solving the lamps is that save point.
  EXPECT_EQ(nlohmann::json::parse(run.dumps[1]["save"]["stored"].get<std::string>())["trueFlag"],
            1);
  EXPECT_EQ(run.dumps[2]["scenes"], nlohmann::json({"SurviveSceneLoads", "EndScene"}));
  EXPECT_EQ(run.dumps[2]["ending"]["arrangement"], "true");
  for (const nlohmann::json& dump : run.dumps) {
    EXPECT_TRUE(dump["diagnostics"].empty()) << dump["diagnostics"].dump();
  }
}

// Whether `text` holds a character of Japanese writing: kana, kanji, or the Japanese forms of
// punctuation and the full-width letters.
bool hasJapanese(const std::string& text) {
  // Decodes UTF-8 by hand, one character for each round. For the bytes E3 83 9B the lead gives
  // length 3 and the value 3; the next two bytes add six bits each, giving 0xC3 and then 0x30DB,
  // which lies within the kana range, so the answer is true.
  for (std::size_t i = 0; i < text.size();) {
    // Where `char` is signed, bytes from 0x80 up would be negative and fail every comparison
    // below, so the byte is made unsigned first.
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t c = lead;
    std::size_t length = 1;
    if (lead >= 0xF0) {
      length = 4;
      c = lead & 0x07;
    } else if (lead >= 0xE0) {
      length = 3;
      c = lead & 0x0F;
    } else if (lead >= 0xC0) {
      length = 2;
      c = lead & 0x1F;
    }
    // The second condition keeps a character cut off at the end of the text from being read beyond
    // it. `i` may then step past the end, which simply ends the outer loop.
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += length;
    // The ranges are U+3000 to U+30FF, U+4E00 to U+9FFF and U+FF00 to U+FFEF. The message cue "▼"
    // is U+25BC and lies outside them, so it may stand on an English screen.
    if ((c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) ||
        (c >= 0xFF00 && c <= 0xFFEF)) {
      return true;
    }
  }
  return false;
}

// The same walk in both languages: in English nothing on screen is Japanese; in Japanese every
// text that differs from its English counterpart is Japanese; both show as many texts at each
// point, so no text went missing in either.
TEST(HeadlessDriver, EveryTextOnScreenIsInTheSystemLanguage) {
  const std::string args = std::string("--strict --resources ") + starter() + " --script " +
                           MERIVANE_TEST_FIXTURES + "/languages/walk.play";
  const DriverRun english = runMerivane("--lang en " + args);
  const DriverRun japanese = runMerivane("--lang ja " + args);
  ASSERT_EQ(english.exitCode, 0) << english.err;
  ASSERT_EQ(japanese.exitCode, 0) << japanese.err;
  ASSERT_EQ(english.dumps.size(), 14u);
  ASSERT_EQ(japanese.dumps.size(), english.dumps.size());
  int differing = 0;
  for (std::size_t d = 0; d < english.dumps.size(); ++d) {
    const nlohmann::json& en = english.dumps[d]["texts"];
    const nlohmann::json& ja = japanese.dumps[d]["texts"];
    // The texts are compared in pairs by index below, so equal counts are required first; the
    // message prints both lists to show which text is missing.
    ASSERT_EQ(en.size(), ja.size()) << "dump " << d << "\n" << en.dump() << "\n" << ja.dump();
    EXPECT_FALSE(en.empty()) << "dump " << d;
    for (std::size_t t = 0; t < en.size(); ++t) {
      const std::string e = en[t];
      const std::string j = ja[t];
      EXPECT_FALSE(hasJapanese(e)) << "dump " << d << " text " << t << ": " << e;
      // Equal texts are allowed in both languages, for instance ones without any words, so only
      // those that differ must be Japanese on the Japanese side.
      if (e != j) {
        ++differing;
        EXPECT_TRUE(hasJapanese(j)) << "dump " << d << " text " << t << ": " << j;
      }
    }
  }
  // Without this, a driver that ignored `--lang ja` and showed English twice would pass, since no
  // text would differ and nothing would be checked.
  EXPECT_GT(differing, 20) << "the walk passes many texts of both forms";

  // The whole game both ways through, in English: nothing Japanese at any point it dumps.
  for (const char* play : {"full_game.play", "true_ending.play"}) {
    const DriverRun whole =
        runMerivane(std::string("--strict --lang en --resources ") + starter() + " --script " +
                    MERIVANE_TEST_FIXTURES "/starter_plays/" + play);
    ASSERT_EQ(whole.exitCode, 0) << play << ": " << whole.err;
    for (const nlohmann::json& dump : whole.dumps) {
      for (const nlohmann::json& text : dump["texts"]) {
        EXPECT_FALSE(hasJapanese(text.get<std::string>())) << play << ": " << text;
      }
    }
  }

  // A few points of the walk, as a player reads them.
  const auto has = [](const nlohmann::json& texts, const std::string& text) {
    // An exact match of one whole entry, not of a part, so a text with something added or cut off
    // is not found.
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  EXPECT_TRUE(has(english.dumps[2]["texts"], "Ad banner"));
  EXPECT_TRUE(has(japanese.dumps[2]["texts"], "広告バナー"));
  EXPECT_TRUE(has(english.dumps[2]["texts"], "HOME"));
  EXPECT_TRUE(has(japanese.dumps[2]["texts"], "ホーム"));
  EXPECT_EQ(english.dumps[3]["overlay"]["complete"], false) << "the line is still being typed";
  EXPECT_TRUE(has(english.dumps[4]["texts"], "An old wooden desk. Let's take a closer look."));
  EXPECT_TRUE(has(japanese.dumps[4]["texts"], "古い木の机だ。近づいて調べてみよう。"));
  EXPECT_TRUE(has(english.dumps[6]["texts"], "Watch a video ad to get a hint?"));
  EXPECT_TRUE(has(english.dumps[7]["texts"], "Reward in 5 s"));
  EXPECT_TRUE(has(japanese.dumps[7]["texts"], "あと 5 秒で報酬"));
  EXPECT_TRUE(has(english.dumps[9]["texts"], "Small key"));
  EXPECT_TRUE(has(japanese.dumps[9]["texts"], "小さな鍵"));
  EXPECT_TRUE(has(english.dumps[12]["texts"], "You have a saved data.Start new game?"))
      << "the question is given word for word";
}

// The first room's door answers a tap without the key with its line, and the message's cue
// shows once the line is complete; with the key chosen the same door opens.
TEST(HeadlessDriver, TheLockedDoorSaysSoUntilTheKeyOpensIt) {
  // The four frames after the tap are too few for the line to be typed out, so the first dump
  // catches it half done; the second, one second later, has it complete. The timing is part of the
  // test: a longer wait before the first dump would hide the typing state.
  DriverRun run =
      runMerivane(std::string("--strict --lang en --resources ") + starter() + " --script -",
                  "frames 2\nclick HomeCanvas/NewGameBtn\nseconds 3\n"
                  "tap Map1/Door\nframes 4\ndump\nseconds 1\ndump\n"
                  "click MessageCanvas/TapArea\nframes 1\ndump\n"
                  "tap Map1/DeskSpot\nseconds 2\nclick MessageCanvas/TapArea\n"
                  "seconds 2\ntap Map1/Drawer\nseconds 1\ntap Map1/Key\nseconds 1\n"
                  "click Canvas/BackButton\nseconds 1\nclick Canvas/ItemBar/Item1\n"
                  "tap Map1/Door\nseconds 2\ndump\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 4u);
  const nlohmann::json& typing = run.dumps[0]["overlay"];
  EXPECT_EQ(typing["kind"], "message");
  EXPECT_EQ(typing["complete"], false);
  EXPECT_EQ(typing["cue"], false);
  const nlohmann::json& read = run.dumps[1]["overlay"];
  EXPECT_EQ(read["text"], "The door is locked.");
  EXPECT_EQ(read["cue"], true);
  EXPECT_NE(std::find(run.dumps[1]["texts"].begin(), run.dumps[1]["texts"].end(), "▼"),
            run.dumps[1]["texts"].end());
  // A null in the snapshot compares equal to `nullptr`, so this says that no overlay is open any
  // more.
  EXPECT_EQ(run.dumps[2]["overlay"], nullptr);
  EXPECT_EQ(run.dumps[2]["game"]["gameStatus"], 0);
  const nlohmann::json events = run.dumps[2]["game"]["events"];
  EXPECT_NE(std::find(events.begin(), events.end(), nlohmann::json({3, 0})), events.end())
      << "the door stays locked";
  const nlohmann::json opened = run.dumps[3]["game"]["events"];
  EXPECT_NE(std::find(opened.begin(), opened.end(), nlohmann::json({3, 1})), opened.end())
      << "the key opened it";
  // An empty array has to be asked for by name, because a default JSON value is null and would not
  // compare equal to a list without entries.
  EXPECT_EQ(run.dumps[3]["game"]["items"], nlohmann::json::array()) << "and was used up";
}

// A map that replaces another eases in over its first frames, taking taps from the first.
TEST(HeadlessDriver, ANewMapEasesInAndIsLiveAtOnce) {
  // Frame by frame from the door's tap, until the study shows.
  DriverRun walk = runFromRecord(
      "--strict --lang en",
      R"({"startMapNo":1,"nowBgmNo":0,"clearFlag":0,"trueFlag":0,)"
      R"("eventSaveList":[[1,1],[2,2],[3,1],[4,0],[8,1]],"itemSaveList":[]})",
      "frames 2\nclick HomeCanvas/ContinueBtn\nseconds 3\ndump\ntap Map1/Door\n"
      "dump\nframes 1\ndump\nframes 1\ndump\nframes 1\ndump\nframes 1\ndump\nframes 1\ndump\n"
      "frames 1\ndump\nframes 1\ndump\nframes 1\ndump\nframes 1\ndump\nseconds 1\ndump\n");
  ASSERT_EQ(walk.exitCode, 0) << walk.err;
  // Above any ease the loop should meet, so the first frame of the study passes the comparison and
  // sets the real starting point.
  double last = 2.0;
  bool seen = false;
  for (const nlohmann::json& dump : walk.dumps) {
    if (dump["game"]["map"] != "Map2") {
      EXPECT_EQ(dump["game"]["mapEase"], 0.0) << "the first map of a game has its own fade";
      continue;
    }
    const double ease = dump["game"]["mapEase"];
    if (!seen) {
      EXPECT_GT(ease, 0.8) << "the study's first frames are veiled";
      seen = true;
    }
    // Equal values pass, so the ease may rest for a frame, but it must never rise again.
    EXPECT_LE(ease, last) << "and clear steadily";
    last = ease;
  }
  // If the door had not led anywhere, the loop would have skipped each dump before the ease checks
  // and passed, so the arrival itself has to be confirmed.
  EXPECT_TRUE(seen) << "the door led to the study";
  EXPECT_EQ(walk.dumps.back()["game"]["mapEase"], 0.0);
  EXPECT_EQ(walk.dumps.back()["game"]["gameStatus"], 0);
}

// The keys through the game (tests/fixtures/keys/walk.play): each back key clicks the back
// control on screen, Enter and Space go on with a complete line only, and the home screen asks
// before quitting.
TEST(HeadlessDriver, KeysDoWhatTheBackControlOnScreenDoes) {
  DriverRun run = runMerivane(std::string("--strict --lang en --resources ") + starter() +
                              " --script " + MERIVANE_TEST_FIXTURES + "/keys/walk.play");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.dumps.size(), 12u);
  // The key's record in the dump: what it clicked, or null.
  auto clicked = [&run](std::size_t d) -> nlohmann::json {
    for (const nlohmann::json& entry : run.dumps[d]["input"]) {
      if (entry.contains("key")) {
        return entry["clicked"];
      }
    }
    return "(no key)";
  };
  auto scene = [&run](std::size_t d) { return run.dumps[d]["scenes"].back(); };
  struct Step {
    std::size_t dump;
    nlohmann::json clicked;
    const char* topScene;
  };
  // `topScene` is the scene after the key has taken effect, so closing the info screen with its
  // back button already shows the home scene. Dump 8 has no row: it is only checked further down,
  // for the map the walk has reached.
  const Step steps[] = {
      {0, nullptr, "HomeScene"},
      {1, "HomeCanvas/QuitPanel/Box/NoBtn", "HomeScene"},
      {2, "InfoCanvas/HelpPanel/CloseBtn", "InfoScene"},
      {3, "InfoCanvas/BackBtn", "HomeScene"},
      {4, "MessageCanvas/TapArea", "MessageScene"},
      {5, "MessageCanvas/TapArea", "Map1Scene"},
      {6, "Canvas/BackButton", "Map1Scene"},
      {7, "HintAlertCanvas/Panel/NoBtn", "Map1Scene"},
      {9, "Canvas/BackButton", "Map1Scene"},
      {10, "EndCanvas/HomeBtn", "HomeScene"},
      {11, nullptr, "HomeScene"},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(clicked(step.dump), step.clicked) << "dump " << step.dump;
    EXPECT_EQ(scene(step.dump), step.topScene) << "dump " << step.dump;
  }
  EXPECT_EQ(run.dumps[0]["home"]["quitQuestion"], true) << "asked before quitting";
  EXPECT_EQ(run.dumps[1]["home"]["quitQuestion"], false) << "and the question closed again";
  EXPECT_EQ(run.dumps[2]["info"]["helpShown"], false);
  EXPECT_EQ(run.dumps[4]["overlay"]["complete"], false) << "Enter does not cut a line short";
  EXPECT_EQ(run.dumps[5]["overlay"], nullptr) << "Space went on once the line was complete";
  EXPECT_EQ(run.dumps[5]["game"]["nowPersonFlag"], true) << "and the desk's step followed";
  EXPECT_EQ(run.dumps[6]["game"]["nowPersonFlag"], false) << "back out of the close view";
  EXPECT_EQ(run.dumps[7]["overlay"], nullptr) << "the hint question closed";
  EXPECT_EQ(run.dumps[7]["ads"]["showing"], nullptr) << "as its no does, without an ad";
  EXPECT_EQ(run.dumps[8]["game"]["map"], "Map2");
  EXPECT_EQ(run.dumps[9]["game"]["map"], "Map1") << "back one map";
  // Stops one short of the end: only the last dump may have the quit request, and one set earlier
  // would mean the question was skipped.
  for (std::size_t d = 0; d + 1 < run.dumps.size(); ++d) {
    EXPECT_EQ(run.dumps[d]["app"]["quitRequested"], false) << "dump " << d;
  }
  EXPECT_EQ(run.dumps[11]["app"]["quitRequested"], true) << "yes to the question quits";
  const nlohmann::json saved = run.dumps[11]["save"]["stored"];
  EXPECT_EQ(saved, run.dumps[10]["save"]["stored"]) << "quitting saves nothing";
}

// Quitting saves nothing: the store keeps what the last save point wrote, and a continued game
// starts there.
TEST(HeadlessDriver, AQuitKeepsTheLastSavePointAndContinueStartsThere) {
  const std::string store =
      ::testing::TempDir() + "merivane_quit_" + std::to_string(::getpid()) + ".json";
  // A store left under the same name by an earlier process would offer a saved game, and the new
  // game below would not begin from nothing.
  std::remove(store.c_str());
  // Both runs use the same flags and therefore the same store, which is the only thing that passes
  // from the first process to the second. It must not be removed in between.
  const std::string flags = std::string("--strict --lang en --resources ") + starter() +
                            " --store " + store + " --script -";
  // The music box is opened after the key's save point and nothing later in the script saves, so
  // its state exists only in memory. `ad watch` deals with the interstitial that comes with the
  // return home, before the escape key brings up the question.
  DriverRun played =
      runMerivane(flags,
                  "frames 2\nclick HomeCanvas/NewGameBtn\nseconds 3\ntap Map1/DeskSpot\nseconds 2\n"
                  "click MessageCanvas/TapArea\nseconds 2\ntap Map1/Drawer\nseconds 1\n"
                  "tap Map1/Key\nseconds 1\ndump\ntap Map1/MusicBox\nseconds 1\ndump\n"
                  "click Canvas/BackButton\nseconds 1\nclick Canvas/ReturnButton\nseconds 1\n"
                  "ad watch\nseconds 1\nkey escape\nclick HomeCanvas/QuitPanel/Box/YesBtn\ndump\n");
  ASSERT_EQ(played.exitCode, 0) << played.err;
  ASSERT_EQ(played.dumps.size(), 3u);
  // Kept from the first dump as the reference for everything after it: the quit must leave this
  // text unchanged, and the second run must start from it.
  const nlohmann::json savedAtKey = played.dumps[0]["save"]["stored"];
  ASSERT_TRUE(savedAtKey.is_string()) << "picking up the key is a save point";
  const nlohmann::json opened = played.dumps[1]["game"]["events"];
  EXPECT_NE(std::find(opened.begin(), opened.end(), nlohmann::json({14, 1})), opened.end())
      << "the music box opened";
  EXPECT_EQ(played.dumps[2]["app"]["quitRequested"], true);
  EXPECT_EQ(played.dumps[2]["save"]["stored"], savedAtKey) << "nothing saved since";

  DriverRun continued =
      runMerivane(flags, "frames 2\nclick HomeCanvas/ContinueBtn\nseconds 3\ndump\n");
  ASSERT_EQ(continued.exitCode, 0) << continued.err;
  ASSERT_EQ(continued.dumps.size(), 1u);
  const nlohmann::json record = nlohmann::json::parse(savedAtKey.get<std::string>());
  EXPECT_EQ(continued.dumps[0]["game"]["items"], record["itemSaveList"]);
  EXPECT_EQ(continued.dumps[0]["game"]["mapNo"], record["startMapNo"]);
  const nlohmann::json events = continued.dumps[0]["game"]["events"];
  // Event 14 was at 1 when the first run quit and is at 0 here, so the continued game came from
  // the save point and not from the moment of quitting.
  EXPECT_NE(std::find(events.begin(), events.end(), nlohmann::json({14, 0})), events.end())
      << "the music box opened after the save point is closed again";
  std::remove(store.c_str());
}

}  // namespace

namespace {

// Reads the file as it is. A file that cannot be opened gives an empty string, so a missing
// recording shows up as a failed comparison in the caller.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file of this test process's own under the test folder.
std::string tempFile(const std::string& name) {
  return ::testing::TempDir() + "merivane_" + std::to_string(::getpid()) + "_" + name;
}

// The checksum named by a recording's closing comment, or empty.
std::string recordedChecksum(const std::string& recording) {
  const std::string mark = "# The state at the end: checksum ";
  const size_t at = recording.rfind(mark);
  return at == std::string::npos ? "" : recording.substr(at + mark.size(), 16);
}

// The replay flags a recording's header names after "--script FILE".
std::string recordedFlags(const std::string& recording) {
  const std::string mark = "--script FILE ";
  const size_t at = recording.find(mark);
  if (at == std::string::npos) {
    return "";
  }
  return recording.substr(at + mark.size(), recording.find('\n', at) - at - mark.size());
}

// A whole game recorded as it is played, then replayed from the recording alone: every
// snapshot is the same, and the last one shows the checksum the recording closes with.
TEST(HeadlessDriver, ARecordedRunReplaysToTheSameSnapshots) {
  const std::string recording = tempFile("full_game.play");
  DriverRun original =
      runMerivane("--strict --lang en" + resourcesFlag() + " --record " + recording + " --script " +
                  MERIVANE_TEST_FIXTURES "/starter_plays/full_game.play");
  ASSERT_EQ(original.exitCode, 0) << original.err;
  const std::string text = readText(recording);
  // Only the language was given on the command line, yet the header also names the size and the
  // advertisement settings. Writing the defaults out keeps a recording replayable should a default
  // change later.
  EXPECT_EQ(recordedFlags(text),
            "--lang en --size 1080x1920 --ads online --ad-fill on --ad-latency 1");
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Each line is a comment or is tied to a frame by `at`, so the recording holds no relative
    // waits whose length could differ in a replay.
    EXPECT_TRUE(line.rfind("# ", 0) == 0 || line.rfind("at ", 0) == 0) << line;
  }
  EXPECT_NE(text.find(" ad watch\n"), std::string::npos) << "the viewer's part is recorded";

  // The replay gets its flags from the header; only the content folder and `--strict` come from
  // here. A setting the header left out would show as a difference in the snapshots.
  DriverRun replay =
      runMerivane("--strict " + recordedFlags(text) + resourcesFlag() + " --script " + recording);
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  ASSERT_EQ(replay.dumps.size(), original.dumps.size()) << "the play ends with a dump already";
  for (size_t i = 0; i < original.dumps.size(); ++i) {
    // Whole snapshots are compared, including frame numbers, inputs and audio events, so even a
    // shift by a single frame is noticed.
    EXPECT_EQ(replay.dumps[i], original.dumps[i]) << "dump " << i;
  }
  EXPECT_EQ(replay.dumps.back()["checksum"], recordedChecksum(text));
  EXPECT_EQ(original.dumps.back()["checksum"], recordedChecksum(text));
  EXPECT_EQ(replay.dumps.back()["frame"], original.dumps.back()["frame"]);

  const std::string again = tempFile("full_game_again.play");
  ASSERT_EQ(runMerivane(recordedFlags(text) + resourcesFlag() + " --record " + again +
                        " --script " + recording)
                .exitCode,
            0);
  const std::string secondText = readText(again);
  const std::string endMark = "# The state at the end";
  // Compared up to the closing comment, which is left out on both sides. What remains is the
  // header and the input, and they must be the same character for character.
  EXPECT_EQ(secondText.substr(0, secondText.rfind(endMark)), text.substr(0, text.rfind(endMark)))
      << "recording a replay writes the same input";
  std::remove(recording.c_str());
  std::remove(again.c_str());
}

TEST(HeadlessDriver, TheChecksumIsTheSameForTheSameStateAndDiffersByOneTap) {
  const std::string newGame = "frames 2\nclick HomeCanvas/NewGameBtn\nseconds 3\n";
  DriverRun first = runMerivane("--lang en" + resourcesFlag() + " --script -", newGame + "dump\n");
  // This run differs from the first in language and is two seconds longer, and its checksum must
  // still match. So neither the language nor the frame count may enter the checksum, or a
  // recording could not be compared across them.
  DriverRun second =
      runMerivane("--lang ja" + resourcesFlag() + " --script -", newGame + "seconds 2\ndump\n");
  DriverRun oneTapMore = runMerivane("--lang en" + resourcesFlag() + " --script -",
                                     newGame + "tap Map1/DeskSpot\nseconds 1\ndump\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_EQ(second.exitCode, 0) << second.err;
  ASSERT_EQ(oneTapMore.exitCode, 0) << oneTapMore.err;
  const nlohmann::json checksum = first.dumps.at(0)["checksum"];
  ASSERT_TRUE(checksum.is_string());
  EXPECT_EQ(second.dumps.at(0)["checksum"], checksum)
      << "another run, another language, later: the same state";
  EXPECT_NE(oneTapMore.dumps.at(0)["checksum"], checksum);
  EXPECT_EQ(first.dumps.at(0)["overlay"], nullptr);
  EXPECT_EQ(oneTapMore.dumps.at(0)["overlay"]["kind"], "message") << "the desk's line";
}

TEST(HeadlessDriver, FrameNumbersAndExpectations) {
  // `lastFrame` is the frame expected in the last dump; -1 stands for rows where no dump is
  // checked. The exit codes separate three faults: 2 for a line that cannot be read, 3 for an `at`
  // that lies in the past, and 5 for an expectation that did not hold.
  const struct {
    const char* script;
    int exitCode;
    const char* err;
    long lastFrame;
  } cases[] = {
      {"at 4\ndump\n", 0, "", 4},
      {"at 2 press 10 10\nat 2 release 10 10\nat 3 dump\n", 0, "", 3},
      {"frames 5\nat 5 dump\n", 0, "", 5},
      {"frames 5\nat 3 press 1 1\n", 3, "script line 2: at 3: 5 frames have already run", -1},
      {"expect frame 0\nframes 2\nexpect frame 2\nexpect scenes.1 \"HomeScene\"\ndump\n", 0, "", 2},
      {"frames 2\nexpect frame 3\ndump\n", 5, "script line 2: expect frame: 2, not 3 (frame 2)",
       -1},
      {"expect game.gameStatus 0\n", 5, "expect game.gameStatus: no such key, not 0", -1},
      {"expect game null\n", 0, "", -1},
      {"expect input []\n", 5, "expect input: no such key", -1},
      {"expect scenes.7 \"HomeScene\"\n", 5, "expect scenes.7: no such key", -1},
      {"expect frame\n", 2, "script line 1: 'expect' takes a snapshot key", -1},
      {"expect frame {\n", 2, "script line 1: 'expect frame' takes a JSON value", -1},
  };
  for (const auto& c : cases) {
    DriverRun run = runMerivane("--lang en" + resourcesFlag() + " --script -", c.script);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.script << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.script << run.err;
    if (c.lastFrame >= 0) {
      ASSERT_FALSE(run.dumps.empty()) << c.script;
      EXPECT_EQ(run.dumps.back()["frame"], c.lastFrame) << c.script;
    }
  }

  // Two frames, then one for the click's press and one for its release, so the expectation is met
  // at frame 4.
  DriverRun click = runMerivane("--lang en" + resourcesFlag() + " --script -",
                                "frames 2\nclick HomeCanvas/NewGameBtn\nexpect frame 4\ndump\n");
  ASSERT_EQ(click.exitCode, 0) << click.err;
  EXPECT_EQ(click.dumps.at(0)["input"].size(), 1u) << "an expect leaves the input for the dump";
}

TEST(HeadlessDriver, ARecordingNeverOverwritesTheStoreOrTheScript) {
  // The store and the script exist beforehand with known content, and `fresh` does not exist.
  // After all the refused runs, each must be as it was.
  const std::string store = tempFile("keep_store.json");
  const std::string script = tempFile("keep_script.play");
  const std::string fresh = tempFile("not_there_yet.json");
  // This folder has to exist for the path `new_store/../` to lead back to the test folder. It
  // gives `fresh` a second spelling, so comparing the two paths as plain text would not notice
  // that they are one file.
  fs::create_directories(::testing::TempDir() + "new_store");
  std::ofstream(store) << R"({"gameSaveData": "kept"})";
  std::ofstream(script) << "frames 1\n";
  const struct {
    std::string args;
    const char* err;
  } cases[] = {
      {"--store " + store + " --record " + store, "would overwrite the saved game's file"},
      {"--script " + script + " --record " + script, "would overwrite the script"},
      {"--script " + script + " --record " + ::testing::TempDir() + "./" +
           script.substr(script.rfind('/') + 1),
       "would overwrite the script"},
      {"--record ''", "--record needs a file"},
      {"--script " + script + " --record /nonexistent/folder/x.play", "cannot write the recording"},
      // Neither exists yet: the first save would rename the store over the recording.
      {"--store " + ::testing::TempDir() + "new_store/../" + fs::path(fresh).filename().string() +
           " --record " + fresh,
       "would overwrite the saved game's file"},
      {"--store " + store + " --record " + store + ".lock",
       "would overwrite the saved game's lock"},
      {"--record /dev/full", "/dev/full: not a regular file; not replaced"},
  };
  for (const auto& c : cases) {
    DriverRun run = runMerivane(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.args << run.err;
  }
  // Checked after the whole loop, so that a single run that wrote before refusing would show,
  // whichever case it was.
  EXPECT_EQ(readText(store), R"({"gameSaveData": "kept"})");
  EXPECT_EQ(readText(script), "frames 1\n");
  EXPECT_FALSE(fs::exists(fresh));

  // A FIFO is never opened: the run would wait for a reader before its first frame.
  const std::string fifo = tempFile("record.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // `timeout` ends a run that hangs on the pipe and then returns 124, so a driver that did open it
  // fails the exit code check after a minute instead of stopping the test for good.
  const processrun::Outcome fifoRun = processrun::run(
      "timeout 60 " + std::string(MERIVANE_BINARY) + " --headless --record " + fifo, "");
  EXPECT_EQ(fifoRun.exitCode, 2);
  EXPECT_NE(fifoRun.err.find(fifo + ": not a regular file"), std::string::npos) << fifoRun.err;
  std::remove(fifo.c_str());

  const std::string recording = tempFile("from_saved.play");
  ASSERT_EQ(
      runMerivane("--store " + store + " --record " + recording + " --script " + script).exitCode,
      0);
  // The store was written with a space after the colon, and the recording shows it without one, as
  // compact JSON behind a comment sign. Since it is only a comment, a replay does not load it by
  // itself.
  EXPECT_NE(readText(recording).find(R"(#   {"gameSaveData":"kept"})"), std::string::npos)
      << "the saved game it started from, for a --store file:\n"
      << readText(recording);
  std::remove(store.c_str());
  std::remove(script.c_str());
  std::remove(recording.c_str());
}

// The screen's shape reaches the game: on a screen narrower than 9:16 the 3D camera widens its
// view, and the same object shows at another point.
TEST(HeadlessDriver, SizeSetsTheScreenTheGameSees) {
  const std::string script =
      "frames 2\nclick HomeCanvas/NewGameBtn\nseconds 3\ntap Map1/DeskSpot\nseconds 1\ndump\n";
  // Holds the last recorded press of each run. The script names an object, but the recording has
  // the screen point it was found at, and that point is what the two shapes must differ in.
  std::string pressLines[2];
  const char* sizes[] = {"", " --size 1080x2400"};
  for (int i = 0; i < 2; ++i) {
    const std::string recording = tempFile("size" + std::to_string(i) + ".play");
    // The first round gives no size and must be recorded as 1080x1920, the second asks for
    // 1080x2400. Both must reach the desk by its name, so the script needs no change for another
    // screen.
    DriverRun run = runMerivane("--strict --lang en" + resourcesFlag() + sizes[i] + " --record " +
                                    recording + " --script -",
                                script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.dumps.at(0)["input"].back()["tap"], "Map1/DeskSpot") << sizes[i];
    EXPECT_EQ(run.dumps.at(0)["overlay"]["kind"], "message") << sizes[i] << ": the desk's line";
    const std::string text = readText(recording);
    EXPECT_NE(recordedFlags(text).find(i == 0 ? "--size 1080x1920" : "--size 1080x2400"),
              std::string::npos);
    const size_t last = text.rfind(" press ");
    // From the word `press` to the end of its line, so the frame number in front of it stays out
    // of the comparison and only the point counts.
    pressLines[i] = text.substr(last, text.find('\n', last) - last);
    std::remove(recording.c_str());
  }
  EXPECT_NE(pressLines[0], pressLines[1]);

  // Zero, a missing half on either side, no number, a negative number and a width that is too
  // large are all refused, with the same message.
  for (const char* bad : {"0x100", "100", "100x", "x100", "9000x100", "wide", "100x-5"}) {
    DriverRun run = runMerivane(std::string("--size ") + bad);
    EXPECT_EQ(run.exitCode, 2) << bad;
    EXPECT_NE(run.err.find("--size takes WIDTHxHEIGHT"), std::string::npos) << bad << run.err;
  }
}

// Every recording kept under tests/fixtures/replays still plays to its end without a
// diagnostic and holds its `expect` lines, with the flags its header names: those of the
// folder itself over the shipped content they were recorded in, those of its starter/ folder
// over the starter game.
TEST(HeadlessDriver, EveryKeptRecordingStillPlays) {
  const std::filesystem::path dir = std::filesystem::path(MERIVANE_TEST_FIXTURES) / "replays";
  const std::pair<std::filesystem::path, std::string> folders[] = {
      {dir, std::string(" --resources ") + MERIVANE_SOURCE_RESOURCES},
      {dir / "starter", resourcesFlag()}};
  int played = 0;
  for (const auto& [folder, resources] : folders) {
    // The iterator does not go into subfolders, so the recordings in `starter` are not played over
    // the wrong content in the first round; the folder entry itself has no `.play` ending and is
    // skipped.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() != ".play") {
        continue;
      }
      const std::string text = readText(entry.path().string());
      DriverRun run = runMerivane("--strict " + recordedFlags(text) + resources + " --script " +
                                  entry.path().string());
      // An EXPECT, so one broken recording does not keep the others from being played. An `expect`
      // line that fails ends the run with code 5, so the exit code covers those lines as well.
      EXPECT_EQ(run.exitCode, 0) << entry.path() << "\n" << run.err;
      ++played;
    }
  }
  // An empty or wrongly named folder would otherwise pass without having played anything.
  EXPECT_GT(played, 0) << "no recordings under " << dir;
}

// Every map's walk (plays/rooms/map<N>_walk.play) plays its map's main road from the saved game
// beside it (map<N>.store), in both languages, without a diagnostic and holding its `expect`
// lines. The run writes its store, so each plays on a copy.
TEST(HeadlessDriver, EveryMapsWalkPlaysFromItsSavedGame) {
  const std::filesystem::path rooms =
      std::filesystem::path(MERIVANE_SOURCE_RESOURCES) / "../plays/rooms";
  for (const auto& entry : std::filesystem::directory_iterator(rooms)) {
    const std::string name = entry.path().stem().string();
    if (entry.path().extension() != ".play" || !name.ends_with("_walk")) {
      continue;
    }
    // The part before the first underscore names the store: `map3_walk.play` is played from
    // `map3.store`.
    const std::filesystem::path saved = rooms / (name.substr(0, name.find('_')) + ".store");
    ASSERT_TRUE(std::filesystem::exists(saved)) << saved;
    for (const char* lang : {"ja", "en"}) {
      const std::string store = testing::TempDir() + "walk_" + std::to_string(::getpid()) + ".json";
      // The same temporary path serves each walk and both languages, so the copy must replace
      // whatever is there. Without a new copy, the second language would start from the progress
      // the first one saved.
      std::filesystem::copy_file(saved, store, std::filesystem::copy_options::overwrite_existing);
      DriverRun run = runMerivane(std::string("--strict --size 540x960 --lang ") + lang +
                                  " --resources " + MERIVANE_SOURCE_RESOURCES + " --store " +
                                  store + " --script " + entry.path().string());
      EXPECT_EQ(run.exitCode, 0) << entry.path() << " in " << lang << "\n" << run.err;
      std::filesystem::remove(store);
      std::filesystem::remove(store + ".lock");
    }
  }
}

// A recording that cannot be written to its end (here a file size limit, as a full disk cuts
// it off: the signal the limit sends is ignored, so the write fails instead) stops the run
// with exit 6 the moment it fails, and says so; the file keeps its whole lines. The snapshots
// on standard output are checked the same way.
TEST(HeadlessDriver, AnOutputThatCannotBeWrittenStopsTheRun) {
  const std::string recording = tempFile("cut_off.play");
  std::string script = "frames 1\n";
  // 200 pairs of lines, 26 characters a pair with their line ends, make 5200 characters of input,
  // several times the 1024 bytes the limit below allows for the recording.
  for (int i = 0; i < 200; ++i) {
    script += "press 10 10\nrelease 10 10\n";
  }
  const std::string errFile = tempFile("cut_off_stderr.txt");
  std::ofstream(tempFile("cut_off_script.play")) << script;
  // `bash` is named because its `ulimit -f` counts in units of 1024 bytes. An ignored signal stays
  // ignored across `exec`, so the driver sees a failed write instead of being killed, and `exec`
  // makes the exit status the driver's own. The limit holds for the error file too, so the
  // messages have to fit into 1024 bytes.
  const std::string limited = "bash -c \"trap '' XFSZ; ulimit -f 1; exec " +
                              std::string(MERIVANE_BINARY) + " --headless" + resourcesFlag() +
                              " --script " + tempFile("cut_off_script.play") + " --record " +
                              recording + "\" > /dev/null 2> " + errFile;
  const int status = std::system(limited.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 6);
  const std::string err = readText(errFile);
  EXPECT_NE(
      err.find(recording + ": cannot write the recording: File too large; the run stops here"),
      std::string::npos)
      << err;
  const std::string text = readText(recording);
  EXPECT_LE(text.size(), 1024u);
  // The write that failed may have put down a part of its line. The file has to end at a line end,
  // because half a line could read as another command or another point.
  EXPECT_EQ(text.back(), '\n') << "cut back to its last whole line";
  // What was kept must still parse as a script, so a recording that was cut off can be replayed as
  // far as it goes.
  EXPECT_FALSE(platform::parsePlayScript(text).error);
  for (const std::string& file : {recording, errFile, tempFile("cut_off_script.play")}) {
    std::remove(file.c_str());
  }

  const processrun::Outcome full =
      processrun::run(std::string(MERIVANE_BINARY) + " --headless --script - > /dev/full",
                      "frames 1\ndump\nframes 1000\n");
  EXPECT_EQ(full.exitCode, 6);
  EXPECT_NE(full.err.find("script line 2: dump: cannot write the snapshot to standard output"),
            std::string::npos)
      << full.err;
}

}  // namespace
