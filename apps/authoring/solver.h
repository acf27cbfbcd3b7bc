#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/app/game_state.h"

namespace authoring {

/// How far the solver goes.
struct SolveOptions {
  /// The content folder.
  std::string resourcesDir = "resources";
  /// The exploration stops (and says so) after this many states.
  std::size_t maxStates = 200000;
  /// Processes that play states at once (forked from the solver's, each with a copy of the
  /// game). The results do not depend on it.
  std::size_t jobs = 1;
  /// A move whose game has not come to rest after this many seconds of game time is stuck.
  double restLimitSeconds = 60.0;
  /// When set (from a signal handler, say), the exploration stops at its next batch of states
  /// as it does at `maxStates`.
  const std::atomic<bool>* stop = nullptr;
  /// Called now and then while the exploration runs, with the states and moves so far.
  std::function<void(std::size_t states, std::size_t moves)> progress;
  /// The reductions of a state's identity (docs/content.md, "What the solver leaves out of a
  /// state"): inert events, switch dials, message rows that hand the tap on, and the items as a
  /// set. Off, every row and the items' order tell states apart: more states, the same
  /// verdicts.
  bool reduce = true;
  /// Called in the solver's own process with the game's capture of every state it plays the
  /// moves of, as set up for them (the tests restore each elsewhere).
  std::function<void(const game::GameStateCapture&)> stateSetUp;
};

/// What the solver found.
// nlohmann::json's destructor, which the implicit special members run, is seen to allocate:
// NOLINTNEXTLINE(bugprone-exception-escape)
struct SolveResult {
  /// The report (see `docs/content.md`): maps, states, moves, endings, save points, dead ends,
  /// stuck moves, states without a usable hint, faults and coverage.
  nlohmann::json report;
  /// Both endings reachable from a new game, no dead end, no stuck move.
  bool passed = false;
  /// The shortest plays from the home screen to each ending, as play scripts; empty when the
  /// ending was not reached.
  std::string normalPlay;
  std::string truePlay;
};

/// Explores every state the game can reach, through the real game code: headless, in process,
/// one world, without drawing. A state is what decides what can happen next: the current row of
/// every event, the carried items, the map, the view and the camera's opening pair and pose,
/// the sequence buffer of a map with a sequence puzzle, the saved record's music and flags, and
/// which event objects of the map are shown and take taps. The moves are a player's: tap an
/// event object of the open view (with each carried item equipped where the row tests the
/// item, else with none), the back button, and each puzzle's answer (and one wrong entry) as
/// one move. Between moves the game runs at the fixed step until it is at rest, messages read
/// to their end. Every save point is continued through the real store and home screen.
///
/// `seconds` is not measured here: the caller adds it.
SolveResult solve(const SolveOptions& options);

/// A play from a new game to an ending through the real game, found greedily from save point
/// to save point (not the shortest, and not a proof that the game can always be finished: it
/// shows that it can be, and how, where the whole game is too large to explore).
// nlohmann::json's destructor, which the implicit special members run, is seen to allocate:
// NOLINTNEXTLINE(bugprone-exception-escape)
struct PlayThrough {
  std::string play;  ///< a play script; empty when none was found
  std::size_t taps = 0;  ///< the taps and clicks it makes
  std::string why;  ///< why none was found
  /// What the search played on the way: `states`, `faults`, and `coverage` as in `solve`'s
  /// report.
  nlohmann::json report;
};
PlayThrough playThrough(const SolveOptions& options, bool wantTrue);

}  // namespace authoring
