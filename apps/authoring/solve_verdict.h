#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace authoring {

/// What a solver report says, in one place for the exit code, the words and `passed`.
struct SolveVerdict {
  /// 0: both endings reachable from a new game and nothing wrong anywhere; 1: anything wrong
  /// (a fault, a state without a hint, a dead end, a stuck or refused move, a silent tap, an
  /// ending out of reach, an exploration that could not start), cut short or not; 3: cut short
  /// with nothing wrong in what was explored.
  int exitCode = 1;
  /// One sentence: what the exploration proved, or what went wrong.
  std::string summary;
  /// Each thing wrong on a line of its own, the first few of each kind (faults with the file
  /// and line the loaders give).
  std::vector<std::string> details;
};

/// The verdict of a report of `solve` (or of `--solve --through`, `through` set: it proves no
/// ending, so it passes with 0 when it met nothing wrong). `stopped` says that a cut-short run
/// was stopped on request rather than at the state limit.
SolveVerdict solveVerdict(const nlohmann::json& report, bool through = false, bool stopped = false);

}  // namespace authoring
