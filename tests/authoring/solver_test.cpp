#include "apps/authoring/solver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "apps/authoring/solve_verdict.h"
#include "tests/support/content_copy.h"
#include "tests/support/generated_game.h"

namespace {

// Runs the real binary over a play script; returns its exit code and the last snapshot line.
// The solver plays in Japanese, so its waits for typed lines fit the Japanese texts: the play
// is replayed in the language it was found in.
int replay(const std::string& resources, const std::string& play, std::string& lastLine) {
  // ctest runs the tests in parallel processes: each replays through files of its own.
  const std::string stem = testing::TempDir() + "solver_play_" + std::to_string(::getpid());
  const std::string script = stem + ".play";
  std::ofstream(script) << play;
  const std::string out = stem + ".out";
  const std::string command = std::string(MERIVANE_BINARY) +
                              " --headless --strict --lang ja --resources " + resources +
                              " --script " + script + " > " + out + " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) {
      lastLine = line;
    }
  }
  in.close();
  std::remove(script.c_str());
  std::remove(out.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every state of the game in `resources` explored: both endings reachable from a new game and
// from every save point, nothing stuck or out of reach, and the shortest plays replay.
void expectFinishable(const std::string& resources) {
  SCOPED_TRACE(resources);
  authoring::SolveOptions options;
  options.resourcesDir = resources;
  authoring::SolveResult result = authoring::solve(options);
  const nlohmann::json& report = result.report;
  // The stores continued and the states explored in other processes: the same report as all
  // in this one, with every process answering.
  options.jobs = 3;
  EXPECT_EQ(authoring::solve(options).report, report);
  EXPECT_EQ(report["workersLost"], 0);
  EXPECT_TRUE(result.passed) << report.dump(2);
  EXPECT_TRUE(report["endings"]["normal"].get<bool>());
  EXPECT_TRUE(report["endings"]["true"].get<bool>());
  EXPECT_TRUE(report["deadEnds"].empty());
  EXPECT_TRUE(report["stuck"].empty());
  EXPECT_TRUE(report["hintless"].empty());
  EXPECT_TRUE(report["faults"].empty()) << report["faults"].dump(2);
  // Every store continued, each leading to an ending: none falls short.
  EXPECT_GT(report["savePointCount"].get<int>(), 0);
  EXPECT_EQ(report["savePointsContinued"], report["savePointCount"]);
  EXPECT_EQ(report["savePointsToTrue"], report["savePointCount"]);
  EXPECT_TRUE(report["savePoints"].empty()) << report["savePoints"].dump(2);
  EXPECT_EQ(report["coverage"]["items"]["reached"], report["coverage"]["items"]["total"]);
  EXPECT_EQ(report["coverage"]["messages"]["missing"].size(), 0u);

  const std::pair<const std::string*, const char*> plays[] = {{&result.normalPlay, "normal"},
                                                              {&result.truePlay, "true"}};
  for (const auto& [play, arrangement] : plays) {
    ASSERT_FALSE(play->empty());
    std::string last;
    ASSERT_EQ(replay(resources, *play, last), 0) << *play << last;
    nlohmann::json snapshot = nlohmann::json::parse(last);
    EXPECT_EQ(snapshot["ending"]["arrangement"], arrangement) << *play;
  }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kFirstStates = 300;  // the sanitizers slow the game down twentyfold
#else
constexpr std::size_t kFirstStates = 3000;
#endif

// The shipped game is too large to explore whole in a test: its first states hold no fault,
// no stuck move, no state without a hint and no state known to be a dead end. Each map's road
// and both endings are played by the walks of plays/rooms (HeadlessDriver).
TEST(Solver, TheShippedGamesFirstStatesHoldNoFault) {
  authoring::SolveOptions options;
  options.resourcesDir = MERIVANE_SOURCE_RESOURCES;
  options.maxStates = kFirstStates;
  const nlohmann::json report = authoring::solve(options).report;
  EXPECT_TRUE(report["faults"].empty()) << report["faults"].dump(2);
  EXPECT_TRUE(report["stuck"].empty()) << report["stuck"].dump(2);
  EXPECT_EQ(report["deadEndCount"], 0) << report["deadEnds"].dump(2);
  EXPECT_EQ(report["hintlessCount"], 0) << report["hintless"].dump(2);
  EXPECT_EQ(report["restoreMismatches"], 0);
  EXPECT_GT(report["unexplored"].get<int>(), 0) << "the game is explored whole: prove it whole";

  // Played in several processes at once, the exploration finds the same states, moves and
  // coverage, in the same order, and every process answers.
  options.jobs = 3;
  EXPECT_EQ(authoring::solve(options).report, report);
  EXPECT_EQ(report["workersLost"], 0);
}

// A play to each ending, found from save point to save point through the real game, replays
// through the binary and reaches its own ending.
TEST(Solver, TheShippedGameCanBeFinishedBothWays) {
  authoring::SolveOptions options;
  options.resourcesDir = MERIVANE_SOURCE_RESOURCES;
  for (const bool wantTrue : {false, true}) {
    const authoring::PlayThrough found = authoring::playThrough(options, wantTrue);
    ASSERT_FALSE(found.play.empty()) << found.why;
    EXPECT_GT(found.taps, 100u);
    std::string last;
    ASSERT_EQ(replay(MERIVANE_SOURCE_RESOURCES, found.play, last), 0) << found.play << last;
    EXPECT_EQ(nlohmann::json::parse(last)["ending"]["arrangement"], wantTrue ? "true" : "normal");
  }
}

// The starter game the faults below are made in.
TEST(Solver, TheStarterGameCanAlwaysBeFinishedAndItsShortestPlaysReplay) {
  expectFinishable(testcontent::starterDir());
}

}  // namespace

namespace {

using testcontent::ContentCopy;

authoring::SolveResult solveCopy(const ContentCopy& content) {
  authoring::SolveOptions options;
  options.resourcesDir = content.dir();
  options.restLimitSeconds = 10.0;
  return authoring::solve(options);
}

// The exit code and the words follow the report: anything wrong in it is 1 and named, however
// far the exploration went; 3 only for a run cut short with nothing wrong; 0 only for a whole
// exploration with both endings and nothing wrong.
TEST(Solver, ItsVerdictFollowsItsReport) {
  const nlohmann::json clean = {{"states", 10},
                                {"endings", {{"normal", true}, {"true", true}}},
                                {"deadEnds", nlohmann::json::array()},
                                {"deadEndCount", 0},
                                {"stuck", nlohmann::json::array()},
                                {"refused", nlohmann::json::array()},
                                {"hintless", nlohmann::json::array()},
                                {"hintlessCount", 0},
                                {"faults", nlohmann::json::array()},
                                {"truncated", false}};
  const nlohmann::json moves = {"new game", "tap Map1/Door"};
  struct Case {
    const char* name;
    nlohmann::json change;  // merged into the clean report
    int exitCode;
    const char* named;  // in the summary or a detail line
  };
  const Case cases[] = {
      {"clean", nlohmann::json::object(), 0, "the game can always be finished"},
      {"cut short, clean", {{"truncated", true}}, 3, "cut short at the state limit"},
      {"a fault",
       {{"faults", {"diagnostic: CsvFile/HintList.csv: not found"}}},
       1,
       "fault: diagnostic: CsvFile/HintList.csv: not found"},
      {"cut short with a fault",
       {{"truncated", true}, {"faults", {"diagnostic: CsvFile/SpeakList.csv: not found"}}},
       1,
       "CsvFile/SpeakList.csv: not found"},
      {"hintless",
       {{"hintless", {{{"state", 4}, {"moves", moves}}}}, {"hintlessCount", 7}},
       1,
       "no hint: state 4, after tap Map1/Door"},
      {"cut short, hintless",
       {{"truncated", true},
        {"hintless", {{{"state", 4}, {"moves", moves}}}},
        {"hintlessCount", 1}},
       1,
       "1 state without a hint"},
      {"dead end",
       {{"deadEnds", {{{"state", 2}, {"moves", moves}}}}, {"deadEndCount", 1}},
       1,
       "dead end: state 2, after tap Map1/Door"},
      {"stuck",
       {{"stuck", {{{"move", "tap Map1/Memo"}, {"from", moves}}}}},
       1,
       "stuck: tap Map1/Memo"},
      {"refused",
       {{"refused", {{{"move", "tap Map1/Vase"}, {"why", "under the UI"}, {"from", moves}}}}},
       1,
       "refused: tap Map1/Vase: under the UI"},
      {"no true ending",
       {{"endings", {{"normal", true}, {"true", false}}}},
       1,
       "the true ending cannot be reached"},
      {"could not start",
       {{"error", "a new game does not come to rest on a map"}},
       1,
       "the exploration could not start: a new game does not come to rest on a map"},
  };
  for (const Case& c : cases) {
    nlohmann::json report = clean;
    report.merge_patch(c.change);
    const authoring::SolveVerdict verdict = authoring::solveVerdict(report);
    EXPECT_EQ(verdict.exitCode, c.exitCode) << c.name;
    std::string words = verdict.summary + "\n";
    for (const std::string& line : verdict.details) {
      words += line + "\n";
    }
    EXPECT_NE(words.find(c.named), std::string::npos) << c.name << ": " << words;
  }
}

// Broken content through the whole solver: the broken file is named in the report's faults,
// and the verdict is 1 whether the exploration ran to its end, was cut short or never started.
TEST(Solver, NamesBrokenContentAndFailsOnIt) {
  struct Case {
    const char* name;
    std::function<void(ContentCopy&)> breakIt;
    std::size_t maxStates;
    const char* named;
  };
  const Case cases[] = {
      {"hint table removed",
       [](ContentCopy& c) { std::filesystem::remove(c.dir() + "/CsvFile/HintList.csv"); }, 200000,
       "CsvFile/HintList: not found"},
      {"event table that does not parse",
       [](ContentCopy& c) { c.replaceLine("CsvFile/EventList.csv", "1,0,", "1,zero,x\n"); }, 200000,
       "CsvFile/EventList.csv line 2: has 3 fields"},
      {"dialogue table removed, cut short",
       [](ContentCopy& c) { std::filesystem::remove(c.dir() + "/CsvFile/SpeakList.csv"); }, 5,
       "CsvFile/SpeakList: not found"},
  };
  for (const Case& c : cases) {
    ContentCopy content;
    c.breakIt(content);
    authoring::SolveOptions options;
    options.resourcesDir = content.dir();
    options.restLimitSeconds = 10.0;
    options.maxStates = c.maxStates;
    const authoring::SolveResult result = authoring::solve(options);
    EXPECT_FALSE(result.passed) << c.name;
    EXPECT_EQ(authoring::solveVerdict(result.report).exitCode, 1) << c.name;
    EXPECT_NE(result.report["faults"].dump().find(c.named), std::string::npos)
        << c.name << ": " << result.report["faults"].dump(1);
  }
  // The same content unbroken, cut short: nothing wrong so far.
  ContentCopy content;
  authoring::SolveOptions options;
  options.resourcesDir = content.dir();
  options.maxStates = 5;
  EXPECT_EQ(authoring::solveVerdict(authoring::solve(options).report).exitCode, 3);
}

// Every tap of every explored state, with nothing and with each carried item equipped, that a
// player neither hears nor sees answer is listed, and fails the verdict; one that sounds, shows
// a line, moves something or changes a row is not.
TEST(Solver, ListsEveryTapThatAnswersNothing) {
  struct Tap {
    int event;
    int state;
    int item;
  };
  struct Case {
    const char* name;
    std::function<void(ContentCopy&)> breakIt;
    std::vector<Tap> silent;
    std::vector<Tap> answering;
  };
  const char* kMemoLook =
      "4,0,1,0,0,0.0,0.0,0,0,True,False,False,0,False,0,0,False,False,True,False,False,%d,0,0,m\n";
  auto memo = [kMemoLook](int sound) {
    return [kMemoLook, sound](ContentCopy& c) {
      char row[160];
      std::snprintf(row, sizeof row, kMemoLook, sound);
      c.replaceLine("CsvFile/EventList.csv", "4,0,", row);
    };
  };
  const Case cases[] = {
      {"as shipped", [](ContentCopy&) {}, {}, {{4, 0, 0}, {3, 0, 0}, {1, 0, 0}}},
      {"a look that says and plays nothing", memo(0), {{4, 0, 0}}, {}},
      {"a look that plays a sound", memo(2), {}, {{4, 0, 0}}},
      {"a look that plays the object's own animation",
       [](ContentCopy& c) {
         // The memo (as event 5, whose state 1 the script plays as the object's Act3) lifts
         // and settles again; nothing else changes.
         c.replaceLine("CsvFile/EventList.csv", "4,0,",
                       "5,1,1,0,0,0.0,0.0,3,0,True,True,False,0,False,0,0,False,False,True,"
                       "False,False,0,0,1,memo\n");
         c.editScene("Map1Scene", [](nlohmann::json& doc) {
           nlohmann::json& memo = ContentCopy::object(doc, 40)["components"];
           memo[1]["myEventNo"] = 5;
           memo.push_back({{"type", "Animation"},
                           {"states",
                            {{{"name", "Default"}, {"clip", "Anim/Map1/MemoDefault"}},
                             {{"name", "Act3"}, {"clip", "Anim/Map1/MemoAct3"}}}}});
         });
         c.write("Anim/Map1/MemoDefault.json",
                 R"({"duration":0,"curves":[{"property":"position","keys":[)"
                 R"({"t":0,"v":[-0.95,0.41,-0.15]}]}]})");
         c.write("Anim/Map1/MemoAct3.json",
                 R"({"duration":0.5,"curves":[{"property":"position","keys":[)"
                 R"({"t":0,"v":[-0.95,0.41,-0.15]},{"t":0.25,"v":[-0.95,0.6,-0.15]},)"
                 R"({"t":0.5,"v":[-0.95,0.41,-0.15]}]}],)"
                 R"("events":[{"t":0.5,"handler":"endActionNormal"}]})");
       },
       {},
       {{5, 1, 0}}},
      {"a use without its item, and no refusal",
       [](ContentCopy& c) {
         c.replaceLine("CsvFile/EventList.csv", "3,0,",
                       "3,0,4,1,1,0.0,0.0,0,0,True,False,True,1,False,0,0,False,False,True,True,"
                       "False,2,0,2,door\n");
       },
       {{3, 0, 0}},
       {{3, 0, 1}}},
  };
  for (const Case& c : cases) {
    ContentCopy content;
    c.breakIt(content);
    const authoring::SolveResult result = solveCopy(content);
    const nlohmann::json& taps = result.report["silentTaps"];
    auto listed = [&taps](const Tap& tap) {
      return std::any_of(taps.begin(), taps.end(), [&tap](const nlohmann::json& t) {
        return t["event"] == tap.event && t["eventState"] == tap.state && t["item"] == tap.item;
      });
    };
    for (const Tap& tap : c.silent) {
      EXPECT_TRUE(listed(tap)) << c.name << ": event " << tap.event << " state " << tap.state
                               << " item " << tap.item << " not in " << taps.dump(1);
    }
    for (const Tap& tap : c.answering) {
      EXPECT_FALSE(listed(tap)) << c.name << ": event " << tap.event << " state " << tap.state
                                << " item " << tap.item << " in " << taps.dump(1);
    }
    EXPECT_EQ(result.report["silentTapCount"], taps.size()) << c.name;
    EXPECT_EQ(result.passed, taps.empty()) << c.name;
    if (!taps.empty()) {
      EXPECT_EQ(authoring::solveVerdict(result.report).exitCode, 1) << c.name;
      EXPECT_EQ(taps[0]["map"], 1) << c.name;
      EXPECT_TRUE(taps[0].contains("moves")) << c.name;
    }
  }
}

TEST(Solver, FindsAndNamesADeadEnd) {
  // The desk's memo takes the key away, and saves: the door can then never be opened, not
  // even from the store it writes.
  ContentCopy content;
  content.replaceLine("CsvFile/EventList.csv", "4,0,",
                      "4,0,4,1,0,0.0,0.0,0,0,True,False,True,1,False,0,0,False,False,True,True,"
                      "False,0,0,0,memo\n"
                      "4,1,0,0,0,0.0,0.0,0,0,True,False,False,0,False,0,0,False,False,False,False,"
                      "False,0,0,0,memo\n");
  authoring::SolveResult result = solveCopy(content);
  EXPECT_FALSE(result.passed);
  EXPECT_TRUE(result.report["endings"]["normal"].get<bool>());
  ASSERT_FALSE(result.report["deadEnds"].empty());
  const std::string moves = result.report["deadEnds"][0]["moves"].dump();
  EXPECT_NE(moves.find("tap Map1/Memo holding item 1"), std::string::npos) << moves;
  // The store falls short: continued, it leads to neither ending.
  const nlohmann::json& saves = result.report["savePoints"];
  ASSERT_FALSE(saves.empty());
  EXPECT_LT(saves.size(), result.report["savePointCount"].get<std::size_t>());
  EXPECT_TRUE(saves[0]["continued"].get<bool>());
  EXPECT_FALSE(saves[0]["normal"].get<bool>() || saves[0]["true"].get<bool>());
  const std::string savedAfter = saves[0]["savedAfter"].dump();
  EXPECT_NE(savedAfter.find("tap Map1/Memo holding item 1"), std::string::npos) << savedAfter;
}

TEST(Solver, NamesAPuzzleWhoseAnswerCannotBeEntered) {
  // The third lamp shows the digits 1 to 4; an answer needing 5 there is out of reach.
  ContentCopy content;
  content.replaceLine("CsvFile/PuzzleList.csv", "switch63,", "switch63,315\n");
  authoring::SolveResult result = solveCopy(content);
  EXPECT_FALSE(result.passed);
  EXPECT_FALSE(result.report["endings"]["normal"].get<bool>());
  EXPECT_NE(result.report["faults"].dump().find(
                "switch puzzle 63: the answer: switch place 3 never shows 5"),
            std::string::npos)
      << result.report["faults"].dump(1);
  // The refusal comes with the way to the state it was met in: through the door to the study,
  // where the lamps are.
  const nlohmann::json& refused = result.report["refused"];
  ASSERT_FALSE(refused.empty());
  EXPECT_EQ(refused[0]["move"], "switch puzzle 63: the answer");
  EXPECT_EQ(refused[0]["why"], "switch place 3 never shows 5");
  ASSERT_FALSE(refused[0]["from"].empty());
  EXPECT_EQ(refused[0]["from"].back(), "tap Map1/Door") << refused.dump(1);
  EXPECT_NE(result.report["coverage"]["puzzles"]["missing"].dump().find("switch63"),
            std::string::npos);
}

TEST(Solver, APlayThroughAGameThatCannotBeFinishedSaysWhereItStopped) {
  // The lamps' answer cannot be entered: no save point lies beyond the study's.
  ContentCopy content;
  content.replaceLine("CsvFile/PuzzleList.csv", "switch63,", "switch63,315\n");
  authoring::SolveOptions options;
  options.resourcesDir = content.dir();
  options.restLimitSeconds = 10.0;
  const authoring::PlayThrough found = authoring::playThrough(options, false);
  EXPECT_TRUE(found.play.empty());
  EXPECT_NE(found.why.find("no later save point or ending"), std::string::npos) << found.why;
}

TEST(Solver, FindsAndNamesAStuckAction) {
  // The memo's model is the memo itself: hiding it halfway through its split end drops the
  // routine that would end the action, and the game stays busy for ever.
  ContentCopy content;
  content.replaceLine("CsvFile/EventList.csv", "4,0,",
                      "19,0,1,0,0,0.0,0.0,0,0,True,True,True,1,False,0,0,False,False,True,False,"
                      "False,0,0,0,memo\n"
                      "19,1,0,0,0,0.0,0.0,0,0,False,False,False,0,False,0,0,False,False,False,"
                      "False,False,0,0,0,memo\n");
  content.editScene("Map1Scene", [](nlohmann::json& doc) {
    nlohmann::json& sprite = ContentCopy::object(doc, 40)["components"][1];
    sprite["myEventNo"] = 19;
    sprite["modelObj"] = 40;
  });
  authoring::SolveResult result = solveCopy(content);
  EXPECT_FALSE(result.passed);
  ASSERT_FALSE(result.report["stuck"].empty()) << result.report.dump(1);
  EXPECT_EQ(result.report["stuck"][0]["move"], "tap Map1/Memo");
}

TEST(Solver, KeysAlikeTheStatesThatDifferOnlyInAnEventNothingElseReads) {
  // The memo goes round three rows, each with a line of its own and nothing else: a player may
  // leave it in any of them, which would triple the states of the game. They count once, and
  // every row is still played (its line is reached).
  ContentCopy content;
  const char* rows =
      "4,0,10,1,0,0.0,0.0,0,0,True,False,True,1,False,0,0,False,False,True,False,False,0,0,0,m\n"
      "4,1,10,2,0,0.0,0.0,0,0,True,False,True,2,False,0,0,False,False,False,False,False,0,0,0,m\n"
      "4,2,10,3,0,0.0,0.0,0,0,True,False,True,0,False,0,0,False,False,False,False,False,0,0,0,m\n";
  content.replaceLine("CsvFile/EventList.csv", "4,0,", rows);
  content.replaceLine("CsvFile/SpeakList.csv", "4,1,2,",
                      "4,1,2,1,0,0,line two\n4,2,1,0,0,0,line three\n4,3,1,0,0,0,line four\n");
  const authoring::SolveResult cycling = solveCopy(content);
  const authoring::SolveResult plain = solveCopy(ContentCopy());
  EXPECT_TRUE(cycling.passed) << cycling.report.dump(1);
  EXPECT_EQ(cycling.report["states"], plain.report["states"]);
  EXPECT_EQ(cycling.report["coverage"]["messages"]["missing"].size(), 0u)
      << cycling.report["coverage"]["messages"].dump();
  EXPECT_GT(cycling.report["coverage"]["messages"]["total"].get<int>(),
            plain.report["coverage"]["messages"]["total"].get<int>());
}

TEST(Solver, CountsTheItemsCarriedAsASetUnlessTheirOrderDecidesWhichIsUsed) {
  // The memo becomes a second item, picked up before or after the key. Which came first only
  // moves the pictures on the bar, so the two orders are one state; but where two different
  // items share a use number, using one takes the last picked up of them, and the order is
  // kept (here item 3 shares the memo's number and is never carried: only the rule changes).
  auto twoItems = [](bool sharedUse) {
    ContentCopy content;
    content.replaceLine(
        "CsvFile/EventList.csv", "4,0,",
        "4,0,3,2,0,0.0,0.0,0,0,True,False,True,1,False,0,0,False,False,True,False,False,0,0,0,m\n"
        "4,1,0,0,0,0.0,0.0,0,0,False,False,False,0,False,0,0,False,False,False,False,False,0,0,0,"
        "m\n");
    for (const char* table : {"CsvFile/SpeakList.csv", "CsvFile/en/SpeakList.csv"}) {
      content.replaceLine(table, "4,1,1,", "");
      content.replaceLine(table, "4,1,2,", "");
    }
    std::string items = "1,1,1,小さな鍵\n2,1,2,メモ\n";
    std::string english = "1,Small key\n2,Memo\n";
    if (sharedUse) {
      items += "3,1,2,写し\n";
      english += "3,Copy\n";
    }
    content.replaceLine("CsvFile/ItemList.csv", "1,1,1,", items);
    content.replaceLine("CsvFile/en/ItemList.csv", "1,Small", english);
    return solveCopy(content);
  };
  const authoring::SolveResult asSet = twoItems(false);
  const authoring::SolveResult inOrder = twoItems(true);
  ASSERT_TRUE(asSet.passed) << asSet.report.dump(1);
  ASSERT_TRUE(inOrder.passed) << inOrder.report.dump(1);
  EXPECT_LT(asSet.report["states"].get<int>(), inOrder.report["states"].get<int>());
  for (const char* part : {"messages", "scriptPairs", "hints"}) {
    EXPECT_EQ(asSet.report["coverage"][part], inOrder.report["coverage"][part]) << part;
  }
}

}  // namespace

namespace {

// What the solver leaves out of a state's identity keeps every verdict: the starter game and a
// generated game explored with the reductions and without them reach the same endings, from
// the same share of their stores, with the same dead ends, stuck moves, states without a hint,
// faults and coverage, and the reduced exploration meets no more states.
TEST(Solver, TheReductionsKeepEveryVerdict) {
  const std::filesystem::path generated = testcontent::freshFolder("generated_game");
  generatedgame::write(generated, MERIVANE_SOURCE_RESOURCES, 4);
  for (const std::string& resources : {testcontent::starterDir(), generated.string()}) {
    SCOPED_TRACE(resources);
    authoring::SolveOptions options;
    options.resourcesDir = resources;
    const authoring::SolveResult reduced = authoring::solve(options);
    options.reduce = false;
    const authoring::SolveResult whole = authoring::solve(options);
    EXPECT_EQ(reduced.passed, whole.passed);
    for (const char* key : {"maps", "endings", "deadEndCount", "hintlessCount", "faults",
                            "truncated", "unexplored", "restoreMismatches", "coverage"}) {
      EXPECT_EQ(reduced.report[key], whole.report[key]) << key;
    }
    EXPECT_EQ(reduced.report["stuck"].size(), whole.report["stuck"].size());
    EXPECT_EQ(reduced.report["refused"].size(), whole.report["refused"].size());
    // The stores are told apart by their lists, which name the inert events' rows only when
    // nothing is left out: each store that falls short falls short in both.
    for (const char* share : {"savePointsContinued", "savePointsToNormal", "savePointsToTrue"}) {
      EXPECT_EQ(reduced.report["savePointCount"].get<int>() - reduced.report[share].get<int>(),
                whole.report["savePointCount"].get<int>() - whole.report[share].get<int>())
          << share;
    }
    EXPECT_FALSE(reduced.report["truncated"].get<bool>());
    EXPECT_LE(reduced.report["states"].get<int>(), whole.report["states"].get<int>());
  }
  std::filesystem::remove_all(generated);
}

}  // namespace
