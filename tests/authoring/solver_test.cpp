#include "apps/authoring/solver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Runs the real binary over a play script; returns its exit code and the last snapshot line.
int replay(const std::string& play, std::string& lastLine) {
  const std::string script = testing::TempDir() + "solver_play.play";
  std::ofstream(script) << play;
  const std::string out = testing::TempDir() + "solver_play.out";
  const std::string command = std::string(MERIVANE_BINARY) + " --headless --strict --resources " +
                              MERIVANE_SOURCE_RESOURCES + " --script " + script + " > " + out +
                              " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) {
      lastLine = line;
    }
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Solver, TheShippedGameCanAlwaysBeFinishedAndItsShortestPlaysReplay) {
  authoring::SolveOptions options;
  options.resourcesDir = MERIVANE_SOURCE_RESOURCES;
  authoring::SolveResult result = authoring::solve(options);
  const nlohmann::json& report = result.report;
  EXPECT_TRUE(result.passed) << report.dump(2);
  EXPECT_TRUE(report["endings"]["normal"].get<bool>());
  EXPECT_TRUE(report["endings"]["true"].get<bool>());
  EXPECT_TRUE(report["deadEnds"].empty());
  EXPECT_TRUE(report["stuck"].empty());
  EXPECT_TRUE(report["hintless"].empty());
  EXPECT_TRUE(report["faults"].empty()) << report["faults"].dump(2);
  ASSERT_FALSE(report["savePoints"].empty());
  for (const nlohmann::json& save : report["savePoints"]) {
    EXPECT_TRUE(save["continued"].get<bool>()) << save.dump();
    EXPECT_TRUE(save["normal"].get<bool>() || save["true"].get<bool>()) << save.dump();
  }
  EXPECT_EQ(report["coverage"]["items"]["reached"], report["coverage"]["items"]["total"]);
  EXPECT_EQ(report["coverage"]["messages"]["missing"].size(), 0u);

  const std::pair<const std::string*, const char*> plays[] = {{&result.normalPlay, "normal"},
                                                              {&result.truePlay, "true"}};
  for (const auto& [play, arrangement] : plays) {
    ASSERT_FALSE(play->empty());
    std::string last;
    ASSERT_EQ(replay(*play, last), 0) << *play << last;
    nlohmann::json snapshot = nlohmann::json::parse(last);
    EXPECT_EQ(snapshot["ending"]["arrangement"], arrangement) << *play;
  }
}

}  // namespace
