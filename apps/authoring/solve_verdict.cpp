/*
 * Turns a solver's JSON report into an exit code, a summary sentence and lines of detail.
 * solveVerdict goes through the kinds of trouble in a fixed order, and each one it meets adds a
 * phrase to `wrong` and a limited number of lines to the details. The exit code is settled only
 * after that: first by whether `wrong` holds anything, then by whether the run was cut short. The
 * helpers tolerate absent lists and counts, so a report that leaves a kind out reads as having
 * none of it.
 */
#include "apps/authoring/solve_verdict.h"

#include <cstddef>

namespace authoring {

namespace {

// The last move of a list of moves: where a state or a move was met.
std::string lastMove(const nlohmann::json& moves) {
  // An empty list means the state was met before any move was made, hence the wording for a new
  // game.
  if (!moves.is_array() || moves.empty() || !moves.back().is_string()) {
    return "a new game";
  }
  return moves.back().get<std::string>();
}

// The count wins over the list's length, so a list that holds only samples does not understate the
// total: a count of 250 beside 20 listed states gives 250. A count stored as a signed integer is
// passed over and the list is measured instead.
std::size_t countOf(const nlohmann::json& report, const char* countKey, const char* listKey) {
  if (report.contains(countKey) && report[countKey].is_number_unsigned()) {
    return report[countKey].get<std::size_t>();
  }
  if (report.contains(listKey) && report[listKey].is_array()) {
    return report[listKey].size();
  }
  return 0;
}

std::string counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// Entries of the lists must carry the `state`, `moves`, `move` and `why` read here: [] on a const
// JSON object needs the key to exist, and get<std::string> throws on another type. The fields of a
// silent tap have defaults instead.
SolveVerdict solveVerdict(const nlohmann::json& report, bool through, bool stopped) {
  SolveVerdict verdict;
  std::vector<std::string> wrong;
  // Limits the detail lines of each kind; the phrases in `wrong` still give the full number.
  constexpr std::size_t kShown = 10;
  // `list` returns a reference to this array when a key is absent, so it has to outlive every use
  // of those references.
  const nlohmann::json none = nlohmann::json::array();
  auto list = [&](const char* key) -> const nlohmann::json& {
    return report.contains(key) && report[key].is_array() ? report[key] : none;
  };

  if (report.contains("error")) {
    wrong.push_back("the exploration could not start: " + report["error"].get<std::string>());
    verdict.details.push_back(wrong.back());
  }
  const nlohmann::json& faults = list("faults");
  if (!faults.empty()) {
    wrong.push_back(counted(faults.size(), "fault", "faults"));
    for (std::size_t i = 0; i < faults.size() && i < kShown; ++i) {
      verdict.details.push_back("fault: " + faults[i].get<std::string>());
    }
  }
  if (const std::size_t n = countOf(report, "hintlessCount", "hintless"); n > 0) {
    wrong.push_back(counted(n, "state without a hint", "states without a hint"));
    const nlohmann::json& states = list("hintless");
    for (std::size_t i = 0; i < states.size() && i < kShown; ++i) {
      verdict.details.push_back("no hint: state " + states[i]["state"].dump() + ", after " +
                                lastMove(states[i]["moves"]));
    }
  }
  if (const std::size_t n = countOf(report, "deadEndCount", "deadEnds"); n > 0) {
    wrong.push_back(counted(n, "dead end", "dead ends"));
    const nlohmann::json& states = list("deadEnds");
    for (std::size_t i = 0; i < states.size() && i < kShown; ++i) {
      verdict.details.push_back("dead end: state " + states[i]["state"].dump() + ", after " +
                                lastMove(states[i]["moves"]));
    }
  }
  const nlohmann::json& stuck = list("stuck");
  if (!stuck.empty()) {
    wrong.push_back(counted(stuck.size(), "stuck move", "stuck moves"));
    for (std::size_t i = 0; i < stuck.size() && i < kShown; ++i) {
      verdict.details.push_back("stuck: " + stuck[i]["move"].get<std::string>());
    }
  }
  const nlohmann::json& refused = list("refused");
  if (!refused.empty()) {
    wrong.push_back(counted(refused.size(), "refused move", "refused moves"));
    for (std::size_t i = 0; i < refused.size() && i < kShown; ++i) {
      verdict.details.push_back("refused: " + refused[i]["move"].get<std::string>() + ": " +
                                refused[i]["why"].get<std::string>());
    }
  }
  if (const std::size_t n = countOf(report, "silentTapCount", "silentTaps"); n > 0) {
    wrong.push_back(counted(n, "silent tap", "silent taps"));
    const nlohmann::json& taps = list("silentTaps");
    for (std::size_t i = 0; i < taps.size() && i < kShown; ++i) {
      const nlohmann::json& tap = taps[i];
      // Item 0 stands for empty hands, and `anyItem` takes precedence over whatever number is
      // given.
      const int item = tap.value("item", 0);
      verdict.details.push_back("silent tap: map " + std::to_string(tap.value("map", 0)) +
                                ", event " + std::to_string(tap.value("event", 0)) + " state " +
                                std::to_string(tap.value("eventState", 0)) + " (" +
                                tap.value("object", std::string()) + "), " +
                                (tap.value("anyItem", false)
                                     ? std::string("with nothing or any item equipped")
                                 : item == 0 ? std::string("with nothing equipped")
                                             : "with item " + std::to_string(item) + " equipped") +
                                ", first in state " + std::to_string(tap.value("state", 0)));
    }
  }
  const bool truncated = report.value("truncated", false);
  // An unreached ending counts only after a complete exploration: a truncated one may simply not
  // have got there, and a `through` run proves no ending. An ending missing from `endings` is
  // taken as unreached.
  if (!through && !truncated && !report.contains("error") && report.contains("endings")) {
    for (const char* ending : {"normal", "true"}) {
      if (!report["endings"].value(ending, false)) {
        wrong.push_back(std::string("the ") + ending + " ending cannot be reached from a new game");
        verdict.details.push_back(wrong.back());
      }
    }
  }

  const std::string cut = stopped ? "stopped on request" : "cut short at the state limit";
  // Tested before truncation, so a cut-short run that met trouble exits with 1, not 3. With 2
  // faults and 1 dead end it reads "cut short at the state limit, and what was explored holds 2
  // faults, 1 dead end".
  if (!wrong.empty()) {
    std::string what;
    for (const std::string& part : wrong) {
      what += (what.empty() ? "" : ", ") + part;
    }
    verdict.exitCode = 1;
    verdict.summary =
        (truncated ? cut + ", and what was explored holds " : std::string()) +
        (through || truncated ? std::string() : "the game cannot be called finished: ") + what;
    return verdict;
  }
  if (truncated) {
    verdict.exitCode = 3;
    verdict.summary = cut +
                      ", with no fault, dead end, stuck or refused move, silent tap or state "
                      "without a hint in what was explored";
    return verdict;
  }
  verdict.exitCode = 0;
  verdict.summary =
      through ? "nothing wrong in what the two searches played" : "the game can always be finished";
  return verdict;
}

}  // namespace authoring
